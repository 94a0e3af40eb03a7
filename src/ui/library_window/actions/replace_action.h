#pragma once
// ReplaceAction: images redrawn from chosen picture files, one picture per image from
// the first selected one on, each keeping its offsets; the pictures are read as an
// import reads them and the palette changes as importing them would. The images and the
// palette are one step of the history; a file that cannot be read, or more pictures than
// images left, changes nothing.
#include <QCoreApplication>

namespace zil::ui {

class LibraryDocument;

class ReplaceAction {
  Q_DECLARE_TR_FUNCTIONS(ReplaceAction)

 public:
  explicit ReplaceAction(LibraryDocument& document) : document_(document) {}

  // Replaces images `first`, `first` + 1, ... with the chosen files, in the order of
  // their names, reading paletted pictures with `transparentIndex`.
  void replaceFromChosenFiles(int first, int transparentIndex);

 private:
  LibraryDocument& document_;
};

}  // namespace zil::ui
