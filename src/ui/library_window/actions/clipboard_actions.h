#pragma once
// ClipboardActions: cut, copy, paste and delete of a run of images between a document
// and the editor's shared ImageClipboard. Each change is one step of the document's
// history; none changes it while the document's worker runs (a copy changes nothing
// and may).
#include <QCoreApplication>

#include "core/edits/image_range.h"

namespace zil::ui {

class ImageClipboard;
class LibraryDocument;

class ClipboardActions {
  Q_DECLARE_TR_FUNCTIONS(ClipboardActions)

 public:
  ClipboardActions(LibraryDocument& document, ImageClipboard& clipboard) : document_(document), clipboard_(clipboard) {}

  void copy(ImageRange selected);
  void cut(ImageRange selected);
  // The clipboard's images go in before image `position`, or at the end when it lies
  // after the last image.
  void paste(int position);
  void remove(ImageRange selected);

 private:
  LibraryDocument& document_;
  ImageClipboard& clipboard_;
};

}  // namespace zil::ui
