#include "ui/document/edit_history.h"

#include <vector>

#include "ui/document/commands/document_command.h"

namespace zil::ui {

EditHistory::EditHistory(QObject* parent) : QObject(parent) {
  connect(&stack_, &QUndoStack::indexChanged, this, &EditHistory::announce);
  connect(&stack_, &QUndoStack::cleanChanged, this, &EditHistory::announce);
}

// The stack empties itself as it goes and tells of it; by then nobody is to be told.
EditHistory::~EditHistory() { stack_.disconnect(this); }

void EditHistory::announce() {
  if (!rebuilding_) emit changed();
}

// Every step on the stack is a DocumentCommand: only push puts steps there.
DocumentCommand* EditHistory::commandAt(int index) const {
  return static_cast<DocumentCommand*>(const_cast<QUndoCommand*>(stack_.command(index)));
}

void EditHistory::push(std::unique_ptr<DocumentCommand> command) {
  // The stack owns the step only once its redo() has run: an edit that throws there
  // (out of memory) leaves the step here, to be freed.
  stack_.push(command.get());
  command.release();
  enforceLimit();
}

void EditHistory::undo() {
  stack_.undo();
  enforceLimit();  // an undone insert holds its images again
}

void EditHistory::redo() {
  stack_.redo();
  enforceLimit();
}

void EditHistory::clear() { stack_.clear(); }

void EditHistory::setPixelByteLimit(std::size_t bytes) {
  limit_ = bytes;
  enforceLimit();
}

std::size_t EditHistory::heldPixelBytes() const {
  std::size_t bytes = 0;
  for (int i = 0; i < stack_.count(); ++i) bytes += commandAt(i)->heldPixelBytes();
  return bytes;
}

// Drops the oldest steps until the rest fit. Only steps before the current state can
// go: dropping a step that is undone would lose the way to the states after it.
void EditHistory::enforceLimit() {
  std::size_t held = heldPixelBytes();
  int drop = 0;
  while (held > limit_ && drop < stack_.index()) held -= commandAt(drop++)->heldPixelBytes();
  if (drop > 0) dropOldest(drop);
}

void EditHistory::dropOldest(int count) {
  const int total = stack_.count(), index = stack_.index(), clean = stack_.cleanIndex();
  std::vector<std::unique_ptr<DocumentCommand>> kept;
  for (int i = count; i < total; ++i) {
    DocumentCommand* old = commandAt(i);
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
    commandAt(stack_.index() - 1)->skipNextCall();
    stack_.undo();
  }
  rebuilding_ = false;
  emit changed();
}

}  // namespace zil::ui
