/*
 * Records a drag of one image as an undo step. Each move of the same drag and image merges into
 * it, and a move that returns to the start marks it obsolete. Its id of 2 keeps it from merging
 * with ChangeOffsetsCommand.
 */
#include "ui/document/commands/move_image_command.h"

#include <QCoreApplication>
#include <cstdint>

#include "ui/document/library_document.h"

namespace zil::ui {

MoveImageCommand::MoveImageCommand(LibraryDocument& document, int index, int px, int py, quint64 drag)
    : DocumentCommand(document), index_(index), drag_(drag), newPX_(px), newPY_(py) {
  // An index with no entry leaves the start at 0.
  if (const ImageEntry* entry = document.entryAt(index)) {
    oldPX_ = entry->PX;
    oldPY_ = entry->PY;
  }
  setText(QCoreApplication::translate("DocumentCommand", "Move image"));
}

bool MoveImageCommand::mergeWith(const QUndoCommand* other) {
  const auto* later = static_cast<const MoveImageCommand*>(other);
  // A sealed step, a different drag or another image starts a new step.
  if (isSealed() || later->drag_ != drag_ || later->index_ != index_) return false;
  newPX_ = later->newPX_;
  newPY_ = later->newPY_;
  // Back where it started: the step changes nothing and leaves the history.
  setObsolete(static_cast<std::int16_t>(newPX_) == oldPX_ && static_cast<std::int16_t>(newPY_) == oldPY_);
  return true;
}

std::unique_ptr<HistoryStep> MoveImageCommand::takeOver() {
  // The start is copied over the one the constructor reads, because the document may already show
  // the drag's end.
  auto copy = std::make_unique<MoveImageCommand>(document(), index_, newPX_, newPY_, drag_);
  copy->oldPX_ = oldPX_;
  copy->oldPY_ = oldPY_;
  return copy;
}

void MoveImageCommand::apply() { document().setOffsets(index_, newPX_, newPY_); }

void MoveImageCommand::revert() { document().setOffsets(index_, oldPX_, oldPY_); }

}  // namespace zil::ui
