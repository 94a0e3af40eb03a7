#include "ui/document/edit_history.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "ui/document/history_step.h"

namespace zil::ui {

// Keeps the running total right across one operation on the stack: the steps at
// first..end - 1 (as far as the stack reaches) are counted out before it and in again
// after it, also when it throws. Only they may change: the step undone or redone, or
// for a push the step before it (which it may merge into), the step pushed and the
// undone steps the push drops.
class EditHistory::Recount {
 public:
  Recount(EditHistory& history, int first, int end) : history_(history), first_(std::max(first, 0)), end_(end) {
    history_.held_ -= history_.bytesHeldBy(first_, end_);
  }
  ~Recount() { history_.held_ += history_.bytesHeldBy(first_, end_); }
  Recount(const Recount&) = delete;
  Recount& operator=(const Recount&) = delete;

 private:
  EditHistory& history_;
  int first_;
  int end_;
};

EditHistory::EditHistory(QObject* parent) : QObject(parent) {
  connect(&stack_, &QUndoStack::indexChanged, this, &EditHistory::announce);
  connect(&stack_, &QUndoStack::cleanChanged, this, &EditHistory::announce);
}

// The stack empties itself as it goes and tells of it; by then nobody is to be told.
EditHistory::~EditHistory() { stack_.disconnect(this); }

void EditHistory::announce() {
  if (!rebuilding_) emit changed();
}

// Every step on the stack is a HistoryStep: only push puts steps there.
HistoryStep* EditHistory::stepAt(int index) const {
  return static_cast<HistoryStep*>(const_cast<QUndoCommand*>(stack_.command(index)));
}

std::size_t EditHistory::bytesHeldBy(int first, int end) const {
  std::size_t bytes = 0;
  for (int i = first; i < std::min(end, stack_.count()); ++i) bytes += stepAt(i)->heldPixelBytes();
  return bytes;
}

void EditHistory::push(std::unique_ptr<HistoryStep> step) {
  {
    Recount recount(*this, stack_.index() - 1, INT_MAX);
    // The stack owns the step only once its redo() has run: an edit that throws there
    // (out of memory) leaves the step here, to be freed.
    stack_.push(step.get());
    step.release();
  }
  enforceLimit();
}

void EditHistory::undo() {
  {
    Recount recount(*this, stack_.index() - 1, stack_.index());
    stack_.undo();
  }
  enforceLimit();  // an undone insert holds its images again
}

void EditHistory::redo() {
  {
    Recount recount(*this, stack_.index(), stack_.index() + 1);
    stack_.redo();
  }
  enforceLimit();
}

void EditHistory::clear() {
  stack_.clear();
  held_ = 0;
}

void EditHistory::setPixelByteLimit(std::size_t bytes) {
  limit_ = bytes;
  enforceLimit();
}

// Drops the oldest steps until the rest fit. Only steps before the current state can
// go: dropping a step that is undone would lose the way to the states after it.
void EditHistory::enforceLimit() {
  std::size_t held = held_;
  int drop = 0;
  while (held > limit_ && drop < stack_.index()) held -= stepAt(drop++)->heldPixelBytes();
  if (drop == 0) return;
  dropOldest(drop);
  held_ = held;  // the kept steps hold what they held: they only changed hands
}

void EditHistory::dropOldest(int count) {
  const int total = stack_.count(), index = stack_.index(), clean = stack_.cleanIndex();
  std::vector<std::unique_ptr<HistoryStep>> kept;
  for (int i = count; i < total; ++i) {
    HistoryStep* old = stepAt(i);
    kept.push_back(old->takeOver());
    kept.back()->setText(old->text());
    kept.back()->setObsolete(false);
    kept.back()->seal();
  }
  rebuilding_ = true;
  stack_.clear();
  // Every kept step goes back in the state it is in: pushed as done, then the undone
  // ones undone, none of them touching the document.
  const int cleanAt = clean - count;  // negative: the saved state was dropped
  for (int k = 0; k < static_cast<int>(kept.size()); ++k) {
    if (k == cleanAt) stack_.setClean();
    kept[k]->skipNextCall();
    stack_.push(kept[k].release());
  }
  if (cleanAt == total - count) stack_.setClean();
  if (cleanAt < 0) stack_.resetClean();
  for (int i = total; i > index; --i) {
    stepAt(stack_.index() - 1)->skipNextCall();
    stack_.undo();
  }
  rebuilding_ = false;
  emit changed();
}

}  // namespace zil::ui
