/*
 * Removes a run of images as one undo step. Apply takes them out and keeps them, and revert puts
 * the same entries back at first_.
 */
#include "ui/document/commands/remove_images_command.h"

#include <algorithm>

#include "ui/document/library_document.h"

namespace zil::ui {

// Clamping keeps the run inside the document. With 10 images, first 8 and count 5 give count 2,
// and a first past the end gives 0.
RemoveImagesCommand::RemoveImagesCommand(LibraryDocument& document, int first, int count, const QString& action)
    : DocumentCommand(document),
      first_(std::max(first, 0)),
      count_(std::clamp(count, 0, std::max(document.count() - first_, 0))) {
  setText(ActionOnImagesText(action, count_));
}

std::unique_ptr<HistoryStep> RemoveImagesCommand::takeOver() {
  // 0 and 0 keep the constructor from clamping against today's count. The step's values are then
  // copied over them.
  auto copy = std::make_unique<RemoveImagesCommand>(document(), 0, 0, QString());
  copy->first_ = first_;  // as the step had it: the document's count now may differ
  copy->count_ = count_;
  copy->removed_ = std::move(removed_);
  return copy;
}

void RemoveImagesCommand::apply() { removed_ = document().removeEntries(first_, count_); }

void RemoveImagesCommand::revert() {
  document().insertEntries(first_, std::move(removed_));
  // Cleared, so a done step reports 0 held bytes.
  removed_.clear();
}

}  // namespace zil::ui
