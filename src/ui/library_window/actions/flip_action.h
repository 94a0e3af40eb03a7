#pragma once
// FlipAction: the selected images mirrored horizontally or vertically about their
// offsets' origin through the core's FlippedEntries, as one step of the document's
// history. An offset that would leave the 16-bit range refuses the whole command with a
// message naming the image; a busy document is not touched.
#include <QCoreApplication>

#include "core/edits/image_range.h"
#include "core/edits/range_flip.h"

namespace zil::ui {

class LibraryDocument;

class FlipAction {
  Q_DECLARE_TR_FUNCTIONS(FlipAction)

 public:
  explicit FlipAction(LibraryDocument& document) : document_(document) {}

  void flip(ImageRange selected, FlipAxis axis);

 private:
  LibraryDocument& document_;
};

}  // namespace zil::ui
