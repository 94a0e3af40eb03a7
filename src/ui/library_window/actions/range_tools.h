#pragma once
// RangeTools: the offsets of a run of images shifted, set, anchored, copied to the
// shared ImageClipboard and pasted from it, and their transparent borders trimmed,
// through the core's range tools. Each is one step of the document's history and
// waits while its worker runs. A result an offset cannot hold refuses the whole
// command with a message naming the first image and value.
#include <QCoreApplication>
#include <QString>

#include "core/edits/image_range.h"
#include "core/edits/range_offsets.h"

namespace zil::ui {

class ImageClipboard;
class LibraryDocument;

class RangeTools {
  Q_DECLARE_TR_FUNCTIONS(RangeTools)

 public:
  RangeTools(LibraryDocument& document, ImageClipboard& clipboard) : document_(document), clipboard_(clipboard) {}

  // Asks for dx and dy.
  void shiftOffsets(ImageRange selected);
  // Asks for x and y, starting on the offsets of the run's first image.
  void setOffsets(ImageRange selected);
  void anchorOffsets(ImageRange selected, Anchor anchor);
  void copyOffsets(ImageRange selected);
  void pasteOffsets(ImageRange selected, OffsetAxes axes);
  // Images without a border to take away stay as they are; a run where none has one
  // is no step at all, but the message still says so.
  void trim(ImageRange selected);

 private:
  // Computes the run's new offsets and makes them one step; a refusal (Error) is shown
  // and changes nothing.
  template <typename Compute>
  void editOffsets(ImageRange selected, const QString& action, Compute compute);
  bool acts(ImageRange selected) const;

  LibraryDocument& document_;
  ImageClipboard& clipboard_;
};

}  // namespace zil::ui
