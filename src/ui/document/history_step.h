#pragma once
// HistoryStep: what an edit history needs of one of its steps. Besides undoing and
// redoing (a QUndoCommand), a step says how many pixel bytes it alone keeps alive
// (images it holds that are no longer in the document), which bounds the history's
// memory, and it can hand its state to a fresh step of its kind, so the history can
// drop its oldest steps and keep the rest as they were.
#include <QUndoCommand>
#include <cstddef>
#include <memory>

namespace zil::ui {

class HistoryStep : public QUndoCommand {
 public:
  // Changes only when the step is done, undone or merged with a later one.
  virtual std::size_t heldPixelBytes() const = 0;
  // A step of the same kind and state; this one is left empty (it is about to go).
  virtual std::unique_ptr<HistoryStep> takeOver() = 0;
  // The next redo or undo only records that the edit is already in that state: the
  // document changed before the step was pushed, or the history is being rebuilt.
  virtual void skipNextCall() = 0;
  // A rebuilt step; the steps pushed after it do not merge into it.
  virtual void seal() = 0;
};

}  // namespace zil::ui
