/*
 * Records a change to one image's offsets as an undo step. QUndoStack merges later steps of the
 * same image and drag into it, and apply and revert write either the newest target or the
 * remembered start through the document's setOffsets.
 */
#include "ui/document/commands/change_offsets_command.h"

#include <QCoreApplication>
#include <cstdint>

#include "ui/document/library_document.h"

namespace zil::ui {

ChangeOffsetsCommand::ChangeOffsetsCommand(LibraryDocument& document, int index, int px, int py, quint64 drag)
    : DocumentCommand(document), index_(index), drag_(drag), newPX_(px), newPY_(py) {
  // An index with no entry leaves the remembered offsets at 0.
  if (const ImageEntry* entry = document.entryAt(index)) {
    oldPX_ = entry->PX;
    oldPY_ = entry->PY;
  }
  setText(drag != 0 ? QCoreApplication::translate("DocumentCommand", "Move image")
                    : QCoreApplication::translate("DocumentCommand", "Offsets of image %1").arg(index));
}

bool ChangeOffsetsCommand::mergeWith(const QUndoCommand* other) {
  // The cast holds because the stack offers only steps with the same id, kId 1.
  const auto* later = static_cast<const ChangeOffsetsCommand*>(other);
  if (isSealed() || later->drag_ != drag_ || later->index_ != index_) return false;
  // The later target replaces this one, while the start stays. The check below uses only the low
  // 16 bits, so 65541 counts as 5.
  newPX_ = later->newPX_;
  newPY_ = later->newPY_;
  // Back where it started: the step changes nothing and leaves the history.
  setObsolete(static_cast<std::int16_t>(newPX_) == oldPX_ && static_cast<std::int16_t>(newPY_) == oldPY_);
  return true;
}

std::unique_ptr<HistoryStep> ChangeOffsetsCommand::takeOver() {
  // The constructor would read the document's current offsets as the start, so the held ones are
  // copied over them.
  auto copy = std::make_unique<ChangeOffsetsCommand>(document(), index_, newPX_, newPY_, drag_);
  copy->oldPX_ = oldPX_;
  copy->oldPY_ = oldPY_;
  return copy;
}

void ChangeOffsetsCommand::apply() { document().setOffsets(index_, newPX_, newPY_); }

void ChangeOffsetsCommand::revert() { document().setOffsets(index_, oldPX_, oldPY_); }

}  // namespace zil::ui
