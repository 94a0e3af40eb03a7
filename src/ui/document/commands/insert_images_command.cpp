/*
 * Inserts entries as an undo step. Apply inserts the held entries, with the new palette first when
 * there is one. Revert removes the same run, with the old palette last, so the two run in mirror
 * order. alreadyInserted wraps images an import has already placed, and a skipped first call keeps
 * them from going in twice.
 */
#include "ui/document/commands/insert_images_command.h"

#include <algorithm>

#include "ui/document/library_document.h"

namespace zil::ui {

// Position is clamped to 0..count. With 10 images, 50 becomes 10, an append.
InsertImagesCommand::InsertImagesCommand(LibraryDocument& document, int position, std::vector<ImageEntry> entries,
                                         const QString& action)
    : DocumentCommand(document),
      position_(std::clamp(position, 0, document.count())),
      count_(static_cast<int>(entries.size())),
      entries_(std::move(entries)) {
  setText(ActionOnImagesText(action, count_));
}

std::unique_ptr<InsertImagesCommand> InsertImagesCommand::alreadyInserted(LibraryDocument& document, int position,
                                                                          int count, const PaletteBytes& oldPalette,
                                                                          const PaletteBytes& newPalette,
                                                                          const QString& action) {
  // Built with no entries, then count_ is set to what the document already holds.
  auto command = std::make_unique<InsertImagesCommand>(document, position, std::vector<ImageEntry>{}, action);
  command->count_ = count;
  command->setText(ActionOnImagesText(action, count));
  // A palette the import left unchanged carries no palette change.
  if (oldPalette != newPalette) command->palette_ = PaletteChange{oldPalette, newPalette};
  // The stack's push calls redo once, and that call must not insert the images again.
  command->skipNextCall();
  return command;
}

std::unique_ptr<HistoryStep> InsertImagesCommand::takeOver() {
  auto copy = std::make_unique<InsertImagesCommand>(document(), position_, std::move(entries_), QString());
  copy->position_ = position_;  // as the step had it: the document's count now may differ
  copy->count_ = count_;
  copy->palette_ = palette_;
  return copy;
}

void InsertImagesCommand::apply() {
  if (palette_) document().replacePalette(palette_->after);
  document().insertEntries(position_, std::move(entries_));
  // After the move the vector is cleared, so heldPixelBytes reports 0 while the step is done.
  entries_.clear();
}

void InsertImagesCommand::revert() {
  // The removed entries are held for the next redo.
  entries_ = document().removeEntries(position_, count_);
  if (palette_) document().replacePalette(palette_->before);
}

}  // namespace zil::ui
