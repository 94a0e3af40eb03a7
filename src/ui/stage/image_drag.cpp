#include "ui/stage/image_drag.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "ui/document/commands/change_offsets_command.h"
#include "ui/document/library_document.h"

namespace zil::ui {

namespace {

int ClampOffset(int value) {
  return std::clamp(value, int{std::numeric_limits<std::int16_t>::min()},
                    int{std::numeric_limits<std::int16_t>::max()});
}

// Every drag of the editor has a number of its own: only the moves of one drag merge.
quint64 NextDragNumber() {
  static quint64 last = 0;
  return ++last;
}

}  // namespace

bool ImageDrag::begin(LibraryDocument* document, int index) {
  end();
  const ImageEntry* entry = document != nullptr ? document->entryAt(index) : nullptr;
  if (entry == nullptr || document->isBusy()) return false;
  document_ = document;
  index_ = index;
  start_ = QPoint(entry->PX, entry->PY);
  revision_ = document->revision();
  number_ = NextDragNumber();
  return true;
}

void ImageDrag::moveTo(QPoint delta) {
  if (!isActive()) return;
  place(QPoint(ClampOffset(start_.x() + delta.x()), ClampOffset(start_.y() + delta.y())));
}

void ImageDrag::end() {
  document_ = nullptr;
  index_ = -1;
}

void ImageDrag::cancel() {
  if (isActive()) place(start_);
  end();
}

// Only a change is pushed: a move within the same image pixel, or back to where the
// drag began with no step of it yet, makes none. Anything else that changed the document
// since the drag's last move (a library loaded into its window, images removed, a save
// taken back from another program) ends the drag there: its image may be another now.
void ImageDrag::place(QPoint offsets) {
  if (document_->revision() != revision_) {
    end();
    return;
  }
  const ImageEntry* entry = document_->entryAt(index_);
  if (entry == nullptr || (entry->PX == offsets.x() && entry->PY == offsets.y())) return;
  document_->edit(std::make_unique<ChangeOffsetsCommand>(*document_, index_, offsets.x(), offsets.y(), number_));
  revision_ = document_->revision();
}

}  // namespace zil::ui
