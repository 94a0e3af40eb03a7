// The image list window's grid: layout, cell drawing, the mouse rules that set the
// frame range, the steps through it, and copy, cut, paste and delete of the selected
// range.
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <algorithm>

#include "core/support/text_util.h"
#include "ui/document/commands/insert_images_command.h"
#include "ui/document/commands/remove_images_command.h"
#include "ui/document/image_clipboard.h"
#include "ui/document/library_document.h"
#include "ui/library_window/library_window.h"
#include "ui/widgets/image_cell_drawing.h"
#include "ui/widgets/int_text.h"
#include "ui/widgets/spin_field.h"

namespace zil::ui {

int LibraryWindow::currentIndex() const { return grid_->Row() * grid_->ColCount() + grid_->Col(); }

const ImageEntry* LibraryWindow::currentEntry() const { return document_->entryAt(currentIndex()); }

int LibraryWindow::cellCount() const { return grid_->ColCount() * grid_->RowCount(); }

void LibraryWindow::selectIndex(int index) {
  const int cell = FrameRange::cellFor(index, cellCount());
  const int columns = std::max(grid_->ColCount(), 1);
  grid_->SetCol(cell % columns);
  grid_->SetRow(cell / columns);
}

// Columns follow the grid's outer width; rows are count div columns + 1, so there is
// always a partly or wholly empty last row.
void LibraryWindow::updateGridSize() {
  const int columns = MaxOf(1, (grid_->OuterWidth() - 3) / (grid_->DefaultColWidth() + 1));
  const int rows = MaxOf(1, (document_->count() + columns) / columns);
  grid_->SetColCount(columns);
  grid_->SetRowCount(rows);
}

void LibraryWindow::relayoutGrid() {
  updateGridSize();
  repaintGrid();
}

void LibraryWindow::repaintGrid() { grid_->viewport()->update(); }

void LibraryWindow::applyCellSize() {
  grid_->SetDefaultColWidth(MaxOf(12, cellWidthField_->Value()));
  grid_->SetDefaultRowHeight(MaxOf(8, cellHeightField_->Value()));
  updateGridSize();
}

void LibraryWindow::resetCellSize(SpinField* field) {
  if (field == cellWidthField_) {
    cellWidthField_->SetValue(48);
  } else {
    cellHeightField_->SetValue(108);
  }
}

// The run of indexes in reading order from the selection rectangle's top-left cell
// to its bottom-right cell, cut at the last image.
std::pair<int, int> LibraryWindow::selectedRange() const {
  const QRect selection = grid_->Selection();
  const int columns = grid_->ColCount();
  const int first = selection.top() * columns + selection.left();
  const int last = std::min(selection.bottom() * columns + selection.right(), document_->count() - 1);
  return {first, last};
}

bool LibraryWindow::isSelected(int index) const {
  const auto [first, last] = selectedRange();
  return first <= index && index <= last;
}

void LibraryWindow::DrawCell(int col, int row, CellCanvas& canvas) {
  const int index = row * grid_->ColCount() + col;
  if (index < 0) return;
  const QRect& r = canvas.Rect;
  Rect cell{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  if (const ImageEntry* entry = document_->entryAt(index)) {
    DrawEntryInCell(cellDib_, *entry, document_->palette(), stretchBox_->isChecked(), grid_->DefaultColWidth(),
                    grid_->DefaultRowHeight(), canvas.Target, cell);
    if (isSelected(index)) {
      // The current cell's frame lies one pixel inside the grid's focus rectangle.
      if (col == grid_->Col() && row == grid_->Row())
        cell = {cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1};
      DrawSelectionFrame(canvas.Target, cell);
    }
  }
  const QPalette& colors = grid_->palette();
  cellNumbers_.draw(canvas.Target, canvas.Painter.font(), index, cell.Left, cell.Bottom,
                    canvas.Highlighted ? colors.color(QPalette::Highlight) : colors.color(QPalette::Base),
                    canvas.Highlighted ? colors.color(QPalette::HighlightedText) : colors.color(QPalette::Text));
}

// A press starts a frame range at the pressed cell (range box ticked) or spans the
// whole grid (range box clear).
void LibraryWindow::handleGridPress() {
  gridPressed_ = true;
  if (!rangeEnabled_) {
    range_.spanCells(cellCount());
    return;
  }
  // The range starts here even when the frame count then proves not to be an integer:
  // that raises with the last frame and the labels as they were.
  range_ = FrameRange(currentIndex(), currentIndex(), range_.last());
  range_.startAt(currentIndex(), StrToInt(frameCountText_), cellCount());
  firstIndexLabel_->setText(QString::number(range_.first()));
  lastIndexLabel_->setText(QString::number(range_.last()));
  emit frameRangeStarted();
}

// The grid repaints only cells whose highlight changed; frames of the cells between
// the rows are brought up to date by these whole repaints.
void LibraryWindow::handleGridRelease(Qt::KeyboardModifiers modifiers) {
  if (!gridPressed_) return;
  gridPressed_ = false;
  if (modifiers & Qt::ControlModifier) {
    repaintGrid();
    repaintPending_ = true;
  } else if (repaintPending_) {
    repaintPending_ = false;
    repaintGrid();
  }
}

void LibraryWindow::setFrameRange(const FrameRange& range) {
  range_ = range;
  firstIndexLabel_->setText(QString::number(range_.first()));
  lastIndexLabel_->setText(QString::number(range_.last()));
}

void LibraryWindow::stepSelectionBack() {
  if (currentIndex() == 0) return;
  if (grid_->Col() > 0) {
    grid_->SetCol(grid_->Col() - 1);
  } else {
    grid_->SetRow(grid_->Row() - 1);
    grid_->SetCol(grid_->ColCount() - 1);
  }
}

void LibraryWindow::stepSelectionForward() {
  if (currentIndex() >= cellCount() - 1) return;
  if (grid_->Col() < grid_->ColCount() - 1) {
    grid_->SetCol(grid_->Col() + 1);
  } else {
    grid_->SetRow(grid_->Row() + 1);
    grid_->SetCol(0);
  }
}

void LibraryWindow::stepFrameForward() {
  if (const std::optional<int> wrapped = range_.stepForward()) selectIndex(*wrapped);
}

void LibraryWindow::stepFrameBack() {
  if (const std::optional<int> wrapped = range_.stepBack()) selectIndex(*wrapped);
}

void LibraryWindow::bounceFrame(bool forward) {
  if (currentIndex() != FrameRange::cellFor(range_.current(), cellCount())) range_.moveTo(currentIndex());
  selectIndex(forward ? range_.bounceForward() : range_.bounceBack());
}

void LibraryWindow::copyImages() {
  const auto [first, last] = selectedRange();
  if (first > last) return;
  std::vector<ImageEntry> copies;
  copies.reserve(static_cast<std::size_t>(last - first + 1));
  for (int i = first; i <= last; ++i) copies.push_back(*document_->entryAt(i));
  clipboard_.set(std::move(copies));
}

void LibraryWindow::deleteImages() {
  if (!acceptsEdits()) return;
  const auto [first, last] = selectedRange();
  if (first > last) return;
  document_->edit(std::make_unique<RemoveImagesCommand>(*document_, first, last - first + 1, tr("Delete")));
}

// A cut of empty cells still marks the library changed, as the command always has.
void LibraryWindow::cutImages() {
  if (!acceptsEdits()) return;
  const auto [first, last] = selectedRange();
  if (first > last) {
    document_->markChanged();
    return;
  }
  copyImages();
  document_->edit(std::make_unique<RemoveImagesCommand>(*document_, first, last - first + 1, tr("Cut")));
}

// The clipboard's images go in before the image at the current cell, or at the end
// when the current cell lies after the last image.
void LibraryWindow::pasteImages() {
  if (!acceptsEdits()) return;
  if (clipboard_.isEmpty()) {
    document_->markChanged();  // pasting nothing marks the library changed all the same
    return;
  }
  const int position = std::min(currentIndex(), document_->count());
  document_->edit(std::make_unique<InsertImagesCommand>(*document_, position, clipboard_.entries(), tr("Paste")));
}

}  // namespace zil::ui
