// The image list window's grid: layout, cell drawing, the mouse rules that set the
// frame range, and copy, cut, paste and delete of the selected range.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <limits>

#include "core/text_util.h"
#include "ui/image_cell_drawing.h"
#include "ui/int_text.h"
#include "ui/library_window.h"
#include "ui/main_window.h"
#include "ui/spin_field.h"

namespace zil::ui {

namespace {

int ClampToInt(long long value) {
  return static_cast<int>(
      std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int LibraryWindow::CurrentIndex() const { return ImgGrid->Row() * ImgGrid->ColCount() + ImgGrid->Col(); }

ImageEntry* LibraryWindow::CurrentEntry() {
  const int index = CurrentIndex();
  if (index < 0 || index >= Library.Count()) return nullptr;
  return &Library.At(index);
}

int LibraryWindow::CellCount() const { return ImgGrid->ColCount() * ImgGrid->RowCount(); }

void LibraryWindow::SelectIndex(int index) {
  // A range end may name a cell the grid does not have: the last cell stands in.
  const int cell = std::clamp(index, 0, std::max(CellCount() - 1, 0));
  const int columns = std::max(ImgGrid->ColCount(), 1);
  ImgGrid->SetCol(cell % columns);
  ImgGrid->SetRow(cell / columns);
}

// Columns follow the grid's outer width; rows are count div columns + 1, so there is
// always a partly or wholly empty last row.
void LibraryWindow::UpdateGridSize() {
  const int columns = MaxOf(1, (ImgGrid->OuterWidth() - 3) / (ImgGrid->DefaultColWidth() + 1));
  const int rows = MaxOf(1, (Library.Count() + columns) / columns);
  ImgGrid->SetColCount(columns);
  ImgGrid->SetRowCount(rows);
}

void LibraryWindow::FormResize() {
  UpdateGridSize();
  RepaintGrid();
}

void LibraryWindow::RepaintGrid() { ImgGrid->viewport()->update(); }

void LibraryWindow::SpinWidthChange() {
  ImgGrid->SetDefaultColWidth(MaxOf(12, SpinWidth->Value()));
  ImgGrid->SetDefaultRowHeight(MaxOf(8, SpinHeight->Value()));
  UpdateGridSize();
}

void LibraryWindow::SpinWidthDblClick(SpinField* sender) {
  if (sender == SpinWidth) {
    SpinWidth->SetValue(48);
  } else {
    SpinHeight->SetValue(108);
  }
}

void LibraryWindow::CkStretchClick() { RepaintGrid(); }

// The run of indexes in reading order from the selection rectangle's top-left cell
// to its bottom-right cell, cut at the last image.
std::pair<int, int> LibraryWindow::SelectedRange() const {
  const QRect selection = ImgGrid->Selection();
  const int columns = ImgGrid->ColCount();
  const int first = selection.top() * columns + selection.left();
  const int last = std::min(selection.bottom() * columns + selection.right(), Library.Count() - 1);
  return {first, last};
}

bool LibraryWindow::IsSelected(int index) const {
  const auto [first, last] = SelectedRange();
  return first <= index && index <= last;
}

void LibraryWindow::ImgGridDrawCell(int col, int row, CellCanvas& canvas) {
  const int index = row * ImgGrid->ColCount() + col;
  if (index < 0) return;
  const QRect& r = canvas.Rect;
  Rect cell{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  if (index < Library.Count()) {
    DrawEntryInCell(cellDib_, Library.At(index), Library.Palette, CkStretch->isChecked(), ImgGrid->DefaultColWidth(),
                    ImgGrid->DefaultRowHeight(), canvas.Target, cell);
    if (IsSelected(index)) {
      // The current cell's frame lies one pixel inside the grid's focus rectangle.
      if (col == ImgGrid->Col() && row == ImgGrid->Row())
        cell = {cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1};
      DrawSelectionFrame(canvas.Target, cell);
    }
  }
  const QPalette& colors = ImgGrid->palette();
  cellNumbers_.Draw(canvas.Target, canvas.Painter.font(), index, cell.Left, cell.Bottom,
                    canvas.Highlighted ? colors.color(QPalette::Highlight) : colors.color(QPalette::Base),
                    canvas.Highlighted ? colors.color(QPalette::HighlightedText) : colors.color(QPalette::Text));
}

void LibraryWindow::ImgGridMouseDown(Qt::MouseButton, Qt::KeyboardModifiers) {
  GridPressed = true;
  if (!main_.ChbFrame->isChecked()) {
    FirstIndex = 0;
    LastIndex = CellCount() - 1;
    return;
  }
  FirstIndex = CurrentIndex();
  CurIndex = FirstIndex;
  // Raises for a frame count that is not an integer, leaving the rest as it was.
  const long long last = static_cast<long long>(StrToInt(main_.EdtFrmCount->text())) + FirstIndex - 1;
  LastIndex = ClampToInt(std::min<long long>(last, CellCount() - 1));
  LblFirstIndex->setText(QString::number(FirstIndex));
  LblLastIndex->setText(QString::number(LastIndex));
  main_.StopAnimation();
}

void LibraryWindow::ImgGridClick() { main_.ShowCurrentOffsets(this); }

// The grid repaints only cells whose highlight changed; frames of the cells between
// the rows are brought up to date by these whole repaints.
void LibraryWindow::ImgGridMouseUp(Qt::MouseButton, Qt::KeyboardModifiers modifiers) {
  if (!GridPressed) return;
  GridPressed = false;
  if (modifiers & Qt::ControlModifier) {
    RepaintGrid();
    RepaintPending = true;
  } else if (RepaintPending) {
    RepaintPending = false;
    RepaintGrid();
  }
}

void LibraryWindow::BtnCopyClick() {
  const auto [first, last] = SelectedRange();
  if (first > last) return;
  main_.ClearCopyBuffer();
  main_.CopyBuffer.reserve(static_cast<std::size_t>(last - first + 1));
  for (int i = first; i <= last; ++i) main_.CopyBuffer.push_back(Library.At(i));
}

void LibraryWindow::BtnDeleteClick() {
  const auto [first, last] = SelectedRange();
  if (first > last) return;
  for (int n = last - first + 1; n > 0; --n) Library.Remove(first);
  FormResize();
  Library.Saved = false;
}

void LibraryWindow::btnCutClick() {
  BtnCopyClick();
  BtnDeleteClick();
  Library.Saved = false;
}

// The buffered images go in before the image at the current cell, or at the end
// when the current cell lies after the last image.
void LibraryWindow::BtnPasteClick() {
  const int position = std::min(CurrentIndex(), Library.Count());
  for (std::size_t i = 0; i < main_.CopyBuffer.size(); ++i) {
    Library.Insert(position + static_cast<int>(i), main_.CopyBuffer[i]);
  }
  FormResize();
  Library.Saved = false;
}

}  // namespace zil::ui
