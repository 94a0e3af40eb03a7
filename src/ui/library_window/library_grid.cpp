#include "ui/library_window/library_grid.h"

#include <QPainter>
#include <algorithm>

#include "core/support/text_util.h"
#include "ui/document/library_document.h"
#include "ui/widgets/image_cell_drawing.h"

namespace zil::ui {

LibraryGrid::LibraryGrid(ImageGrid& grid, const LibraryDocument& document) : grid_(grid), document_(document) {}

int LibraryGrid::currentIndex() const { return grid_.Row() * grid_.ColCount() + grid_.Col(); }

const ImageEntry* LibraryGrid::currentEntry() const { return document_.entryAt(currentIndex()); }

int LibraryGrid::cellCount() const { return grid_.ColCount() * grid_.RowCount(); }

// The run of indexes in reading order from the selection rectangle's top-left cell
// to its bottom-right cell, cut at the last image.
std::pair<int, int> LibraryGrid::selectedRange() const {
  const QRect selection = grid_.Selection();
  const int columns = grid_.ColCount();
  const int first = selection.top() * columns + selection.left();
  const int last = std::min(selection.bottom() * columns + selection.right(), document_.count() - 1);
  return {first, last};
}

ImageRange LibraryGrid::selection() const {
  const auto [first, last] = selectedRange();
  return ImageRange{first, last};
}

bool LibraryGrid::isSelected(int index) const {
  const auto [first, last] = selectedRange();
  return first <= index && index <= last;
}

void LibraryGrid::selectCell(int cell) {
  const int columns = std::max(grid_.ColCount(), 1);
  grid_.SetCol(cell % columns);
  grid_.SetRow(cell / columns);
}

void LibraryGrid::stepBack() {
  if (currentIndex() == 0) return;
  if (grid_.Col() > 0) {
    grid_.SetCol(grid_.Col() - 1);
  } else {
    grid_.SetRow(grid_.Row() - 1);
    grid_.SetCol(grid_.ColCount() - 1);
  }
}

void LibraryGrid::stepForward() {
  if (currentIndex() >= cellCount() - 1) return;
  if (grid_.Col() < grid_.ColCount() - 1) {
    grid_.SetCol(grid_.Col() + 1);
  } else {
    grid_.SetRow(grid_.Row() + 1);
    grid_.SetCol(0);
  }
}

void LibraryGrid::selectForMenu(const QPoint& point) {
  const QPoint cell = grid_.CellAt(point);
  if (cell.x() < 0) return;
  if (isSelected(cell.y() * grid_.ColCount() + cell.x())) return;
  grid_.SelectCells(cell.x(), cell.y(), cell.x(), cell.y());
  repaint();  // the frames of the cells that were selected go
}

// Columns follow the grid's outer width; rows are count div columns + 1, so there is
// always a partly or wholly empty last row.
void LibraryGrid::updateSize() {
  const int columns = MaxOf(1, (grid_.OuterWidth() - 3) / (grid_.DefaultColWidth() + 1));
  const int rows = MaxOf(1, (document_.count() + columns) / columns);
  grid_.SetColCount(columns);
  grid_.SetRowCount(rows);
}

void LibraryGrid::relayout() {
  updateSize();
  repaint();
}

void LibraryGrid::repaint() { grid_.viewport()->update(); }

void LibraryGrid::setCellSize(int width, int height) {
  grid_.SetDefaultColWidth(MaxOf(12, width));
  grid_.SetDefaultRowHeight(MaxOf(8, height));
  updateSize();
}

// The grid repaints only cells whose highlight changed; frames of the cells between
// the rows are brought up to date by these whole repaints.
void LibraryGrid::release(Qt::KeyboardModifiers modifiers) {
  if (!pressed_) return;
  pressed_ = false;
  if (modifiers & Qt::ControlModifier) {
    repaint();
    repaintPending_ = true;
  } else if (repaintPending_) {
    repaintPending_ = false;
    repaint();
  }
}

void LibraryGrid::DrawCell(int col, int row, CellCanvas& canvas) {
  const int index = row * grid_.ColCount() + col;
  if (index < 0) return;
  const QRect& r = canvas.Rect;
  Rect cell{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  if (const ImageEntry* entry = document_.entryAt(index)) {
    DrawEntryInCell(cellDib_, *entry, document_.palette(), stretched_, grid_.DefaultColWidth(),
                    grid_.DefaultRowHeight(), canvas.Target, cell);
    if (isSelected(index)) {
      // The current cell's frame lies one pixel inside the grid's focus rectangle.
      if (col == grid_.Col() && row == grid_.Row())
        cell = {cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1};
      DrawSelectionFrame(canvas.Target, cell);
    }
  }
  const QPalette& colors = grid_.palette();
  cellNumbers_.draw(canvas.Target, canvas.Painter.font(), index, cell.Left, cell.Bottom,
                    canvas.Highlighted ? colors.color(QPalette::Highlight) : colors.color(QPalette::Base),
                    canvas.Highlighted ? colors.color(QPalette::HighlightedText) : colors.color(QPalette::Text));
}

}  // namespace zil::ui
