// The main window's offset editing (spin fields and nudge keys) and the frame steps
// of Prev and Next.
#include <QLineEdit>
#include <algorithm>
#include <limits>

#include "ui/library_window.h"
#include "ui/main_window.h"
#include "ui/spin_field.h"

namespace zil::ui {

namespace {

// Adds `delta` to a spin field's value, stopping at the ends of the integer range.
void AddTo(SpinField* field, int delta) {
  const long long sum = static_cast<long long>(field->Value()) + delta;
  field->SetValue(
      static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

}  // namespace

void MainWindow::ShowCurrentOffsets(LibraryWindow* window) {
  const int slot = SlotOf(window);
  if (slot != SpinFIndex->Value()) return;
  const ImageEntry* entry = ListSlots[slot]->CurrentEntry();
  if (!entry) return;
  // Each write runs the change handler, which finds the entry's own value and so
  // leaves the document's saved flag alone.
  SpinPX->SetValue(entry->PX);
  SpinPY->SetValue(entry->PY);
}

void MainWindow::StoreOffset(SpinField* field, std::int16_t ImageEntry::*offset) {
  LibraryWindow* window = OpenWindowAt(SpinFIndex->Value());
  if (!window) return;
  ImageEntry* entry = window->CurrentEntry();
  if (!entry) return;
  const int value = field->Value();
  if (value == entry->*offset) return;
  window->Library.Saved = false;
  entry->*offset = static_cast<std::int16_t>(value);  // the low 16 bits
}

void MainWindow::SpinPXChange() { StoreOffset(SpinPX, &ImageEntry::PX); }
void MainWindow::SpinPYChange() { StoreOffset(SpinPY, &ImageEntry::PY); }

void MainWindow::NudgeOffsets(int dx, int dy, bool yFirst) {
  if (yFirst && dy != 0) AddTo(SpinPY, dy);
  if (dx != 0) AddTo(SpinPX, dx);
  if (!yFirst && dy != 0) AddTo(SpinPY, dy);
}

// Arrows move the edited image by one pixel (15 with Ctrl); the block keys move it
// diagonally like the keypad's 7, 1, 9 and 3. These keys never reach the focused control.
bool MainWindow::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  const int step = (modifiers & Qt::ControlModifier) ? 15 : 1;
  switch (key) {
    case Qt::Key_Left: NudgeOffsets(-step, 0, false); break;
    case Qt::Key_Up: NudgeOffsets(0, -step, false); break;
    case Qt::Key_Right: NudgeOffsets(step, 0, false); break;
    case Qt::Key_Down: NudgeOffsets(0, step, false); break;
    case Qt::Key_Home: NudgeOffsets(-step, -step, true); break;
    case Qt::Key_End: NudgeOffsets(-step, step, true); break;
    case Qt::Key_PageUp: NudgeOffsets(step, -step, true); break;
    case Qt::Key_PageDown: NudgeOffsets(step, step, true); break;
    default: return false;
  }
  return true;
}

void MainWindow::BtnPrevClick() {
  if (EdtFrmCount->text().isEmpty()) return;
  StepSelectionBack();
  for (int slot = kSlotCount - 1; slot >= 0; --slot) {
    if (LibraryWindow* window = OpenWindowAt(slot)) {
      --window->CurIndex;
      WrapFrameBack(window);
    }
  }
}

void MainWindow::BtnNextClick() {
  if (EdtFrmCount->text().isEmpty()) return;
  StepSelectionForward();
  for (int slot = kSlotCount - 1; slot >= 0; --slot) {
    if (LibraryWindow* window = OpenWindowAt(slot)) {
      ++window->CurIndex;
      WrapFrameForward(window);
    }
  }
}

// One cell back in reading order on every open grid, stopping at cell 0.
void MainWindow::StepSelectionBack() {
  for (int slot = kSlotCount - 1; slot >= 0; --slot) {
    LibraryWindow* window = OpenWindowAt(slot);
    if (!window || window->CurrentIndex() == 0) continue;
    ImageGrid* grid = window->ImgGrid;
    if (grid->Col() > 0) {
      grid->SetCol(grid->Col() - 1);
    } else {
      grid->SetRow(grid->Row() - 1);
      grid->SetCol(grid->ColCount() - 1);
    }
  }
}

// One cell on in reading order on every open grid, stopping at the grid's last cell.
void MainWindow::StepSelectionForward() {
  for (int slot = kSlotCount - 1; slot >= 0; --slot) {
    LibraryWindow* window = OpenWindowAt(slot);
    if (!window || window->CurrentIndex() >= window->CellCount() - 1) continue;
    ImageGrid* grid = window->ImgGrid;
    if (grid->Col() < grid->ColCount() - 1) {
      grid->SetCol(grid->Col() + 1);
    } else {
      grid->SetRow(grid->Row() + 1);
      grid->SetCol(0);
    }
  }
}

void MainWindow::WrapFrameBack(LibraryWindow* window) {
  if (window->CurIndex >= window->FirstIndex) return;
  window->CurIndex = window->LastIndex;
  window->SelectIndex(window->CurIndex);
}

void MainWindow::WrapFrameForward(LibraryWindow* window) {
  if (window->CurIndex <= window->LastIndex) return;
  window->CurIndex = window->FirstIndex;
  window->SelectIndex(window->CurIndex);
}

}  // namespace zil::ui
