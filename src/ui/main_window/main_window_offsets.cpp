// The main window's offset editing (spin fields and nudge keys) and the frame steps
// of Prev and Next.
#include <QCheckBox>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <algorithm>
#include <limits>

#include "ui/document/commands/change_offsets_command.h"
#include "ui/document/library_document.h"
#include "ui/library_window/library_window.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/spin_field.h"

namespace zil::ui {

namespace {

// Adds `delta` to a spin field's value, stopping at the ends of the integer range.
void AddTo(SpinField* field, int delta) {
  const long long sum = static_cast<long long>(field->Value()) + delta;
  field->SetValue(
      static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

}  // namespace

void MainWindow::showCurrentOffsets(LibraryWindow* window) {
  if (window == nullptr || slotOf(window) != editSlotField_->Value()) return;
  const ImageEntry* entry = window->currentEntry();
  if (!entry) return;
  // Each write runs the change handler, which finds the entry's own value and so
  // leaves the document's saved state alone.
  pxField_->SetValue(entry->PX);
  pyField_->SetValue(entry->PY);
}

// A field whose value differs from the edited image's offset writes it (the other
// offset stays); the offset keeps the value's low 16 bits. The field is not rewritten
// from the entry meanwhile: a half-typed value stays as it was typed.
void MainWindow::storeOffset(SpinField* field) {
  LibraryWindow* window = openWindowAt(editSlotField_->Value());
  if (!window) return;
  const ImageEntry* entry = window->currentEntry();
  if (!entry) return;
  const bool isX = field == pxField_;
  const int value = field->Value();
  if (value == (isX ? entry->PX : entry->PY)) return;
  const int px = isX ? value : entry->PX;
  const int py = isX ? entry->PY : value;
  const QScopedValueRollback storing(storingOffsets_, true);  // also when the edit throws
  LibraryDocument& document = window->document();
  document.edit(std::make_unique<ChangeOffsetsCommand>(document, window->currentIndex(), px, py));
}

void MainWindow::nudgeOffsets(int dx, int dy, bool yFirst) {
  if (yFirst && dy != 0) AddTo(pyField_, dy);
  if (dx != 0) AddTo(pxField_, dx);
  if (!yFirst && dy != 0) AddTo(pyField_, dy);
}

// Arrows move the edited image by one pixel (15 with Ctrl); the block keys move it
// diagonally like the keypad's 7, 1, 9 and 3. These keys never reach the focused control.
bool MainWindow::nudgeByKey(int key, Qt::KeyboardModifiers modifiers) {
  const int step = (modifiers & Qt::ControlModifier) ? 15 : 1;
  switch (key) {
    case Qt::Key_Left: nudgeOffsets(-step, 0, false); break;
    case Qt::Key_Up: nudgeOffsets(0, -step, false); break;
    case Qt::Key_Right: nudgeOffsets(step, 0, false); break;
    case Qt::Key_Down: nudgeOffsets(0, step, false); break;
    case Qt::Key_Home: nudgeOffsets(-step, -step, true); break;
    case Qt::Key_End: nudgeOffsets(-step, step, true); break;
    case Qt::Key_PageUp: nudgeOffsets(step, -step, true); break;
    case Qt::Key_PageDown: nudgeOffsets(step, step, true); break;
    default: return false;
  }
  return true;
}

// Undo and redo act on the document of the edited slot, where the offsets are changed.
void MainWindow::undoEditedSlot() {
  if (LibraryWindow* window = openWindowAt(editSlotField_->Value())) window->document().undo();
}

void MainWindow::redoEditedSlot() {
  if (LibraryWindow* window = openWindowAt(editSlotField_->Value())) window->document().redo();
}

// Every open grid's selection moves one cell, then every window's frame steps,
// from the last slot down. Played ping-pong, each window goes straight to its next
// frame of the bounce.
void MainWindow::stepBack() {
  if (frameCountEdit_->text().isEmpty()) return;
  if (pingPongBox_->isChecked()) return bounceFrames(false);
  for (int slot = kSlotCount - 1; slot >= 0; --slot) {
    if (LibraryWindow* window = openWindowAt(slot)) window->stepSelectionBack();
  }
  for (int slot = kSlotCount - 1; slot >= 0; --slot) {
    if (LibraryWindow* window = openWindowAt(slot)) window->stepFrameBack();
  }
}

void MainWindow::stepForward() {
  if (frameCountEdit_->text().isEmpty()) return;
  if (pingPongBox_->isChecked()) return bounceFrames(true);
  for (int slot = kSlotCount - 1; slot >= 0; --slot) {
    if (LibraryWindow* window = openWindowAt(slot)) window->stepSelectionForward();
  }
  for (int slot = kSlotCount - 1; slot >= 0; --slot) {
    if (LibraryWindow* window = openWindowAt(slot)) window->stepFrameForward();
  }
}

void MainWindow::bounceFrames(bool forward) {
  for (int slot = kSlotCount - 1; slot >= 0; --slot) {
    if (LibraryWindow* window = openWindowAt(slot)) window->bounceFrame(forward);
  }
}

}  // namespace zil::ui
