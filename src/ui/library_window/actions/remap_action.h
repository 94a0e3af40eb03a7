#pragma once
// RemapAction: a library redrawn in the colours of a chosen palette file. The file's
// colours replace the first colours of the palette, as Load palette does, and every
// image is redrawn in the nearest of them; the palette and the images are one step of
// the history. A file that cannot be read changes nothing.
#include <QCoreApplication>

namespace zil::ui {

class LibraryDocument;

class RemapAction {
  Q_DECLARE_TR_FUNCTIONS(RemapAction)

 public:
  explicit RemapAction(LibraryDocument& document) : document_(document) {}

  void remapToChosenPalette();

 private:
  LibraryDocument& document_;
};

}  // namespace zil::ui
