#pragma once
// LibraryGrid: a document's images in the cells of an ImageGrid, in reading order. It
// lays the grid out for the image count, draws each cell, tells the current and the
// selected images, steps the current cell and repaints after the presses that need it.
// The grid widget and the document belong to the window; this knows neither window nor
// frame range.
#include <QPoint>
#include <utility>

#include "core/edits/image_range.h"
#include "core/formats/bitmap/dib.h"
#include "ui/widgets/cell_number_painter.h"
#include "ui/widgets/image_grid.h"

namespace zil::ui {

class LibraryDocument;

class LibraryGrid : public CellPainter {
 public:
  // Draws the cells of `grid` from `document`'s images; both outlive this.
  LibraryGrid(ImageGrid& grid, const LibraryDocument& document);

  // The image index of the current cell, and the entry there (null past the last).
  int currentIndex() const;
  const ImageEntry* currentEntry() const;
  // Cells of the grid: column count x row count.
  int cellCount() const;
  // The selected range first..last (empty when first > last).
  std::pair<int, int> selectedRange() const;
  ImageRange selection() const;
  bool isSelected(int index) const;
  // Makes a cell of the grid current, counted in reading order.
  void selectCell(int cell);
  // One cell on (back) in reading order, stopping at the grid's last cell (cell 0).
  void stepForward();
  void stepBack();
  // Right-clicking a cell outside the selection selects that cell alone; inside it the
  // selection stays.
  void selectForMenu(const QPoint& point);

  // Columns follow the grid's width, rows the image count.
  void updateSize();
  void relayout();
  void repaint();
  // Cells of at least 12 x 8 pixels.
  void setCellSize(int width, int height);
  // Images fill their cells instead of keeping their size.
  void setStretched(bool stretched) { stretched_ = stretched; }

  // A press and its release on the grid; some releases repaint the whole grid.
  void press() { pressed_ = true; }
  void release(Qt::KeyboardModifiers modifiers);

  // CellPainter.
  void DrawCell(int col, int row, CellCanvas& canvas) override;

 private:
  ImageGrid& grid_;
  const LibraryDocument& document_;
  bool stretched_ = false;
  bool pressed_ = false;         // a press on the grid is not released yet
  bool repaintPending_ = false;  // a whole repaint is owed on the next release without Ctrl
  // The bitmap every cell is drawn through. Reusing it keeps a paint of a thousand
  // cells free of allocations: same-sized entries change only its pixels.
  Dib cellDib_;
  CellNumberPainter cellNumbers_;
};

}  // namespace zil::ui
