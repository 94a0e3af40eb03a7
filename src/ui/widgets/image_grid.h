#pragma once
// An owner-drawn grid of equal cells with range selection, in the manner of a
// classic draw grid:
// - a left press on a cell without Shift makes it the current cell and the anchor;
//   with Shift only the anchor moves there; dragging with the left button moves the
//   anchor along (past the edge the grid scrolls); right and middle presses move nothing;
// - arrow keys, Home, End, Page Up, Page Down move the current cell; without Shift
//   the anchor follows, with Shift it stays;
// - Click() is raised when a left-button selection ends (on release, before
//   MouseUp), on every keyboard move of the current cell, and whenever a program
//   sets the current column or row;
// - MouseDown comes after the grid moved the current cell for a left press;
//   MouseUp comes after Click; a double-click's second press moves nothing and ends
//   no selection;
// - setting a column or row count different from the present one moves the current
//   cell inside the grid and collapses the selection to it, without Click; setting
//   the same count changes nothing.
// Cells are painted by a CellPainter into a 32-bit back buffer, only those in the
// area being repainted.
#include <QAbstractScrollArea>
#include <QImage>

#include "core/formats/bitmap/draw_target.h"

class QPainter;
class QTimer;

namespace zil::ui {

// What a cell painter gets for one cell: the back buffer both as a QPainter and as
// raw pixels (clipped to the cell), and the cell's rectangle in buffer coordinates.
struct CellCanvas {
  QPainter& Painter;
  DrawTarget& Target;
  QRect Rect;
  bool Highlighted;  // inside the selection rectangle and not the focused current cell
};

class CellPainter {
 public:
  virtual ~CellPainter() = default;
  virtual void DrawCell(int col, int row, CellCanvas& canvas) = 0;
};

class ImageGrid : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit ImageGrid(QWidget* parent = nullptr);

  void SetCellPainter(CellPainter* painter) { painter_ = painter; }

  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }
  void SetColCount(int count);
  void SetRowCount(int count);
  int DefaultColWidth() const { return colWidth_; }
  int DefaultRowHeight() const { return rowHeight_; }
  void SetDefaultColWidth(int width);    // repaints
  void SetDefaultRowHeight(int height);  // repaints

  int Col() const { return col_; }
  int Row() const { return row_; }
  void SetCol(int col);  // raises Click
  void SetRow(int row);  // raises Click
  // Selection rectangle between the current and the anchor cell, in cells:
  // left() <= right(), top() <= bottom().
  QRect Selection() const;
  // Sets the current cell and the anchor (for tests and programs); raises Click.
  void SelectCells(int anchorCol, int anchorRow, int col, int row);

  // Width of the control, frame included.
  int OuterWidth() const { return width(); }
  // Rectangle of a cell in viewport coordinates.
  QRect CellRect(int col, int row) const;
  // The cell at a viewport point, or (-1, -1).
  QPoint CellAt(const QPoint& point) const;
  // Paints the whole visible area into `image` as a paint event would (benchmarks, tests).
  void PaintInto(QImage& image, const QRect& area);

 signals:
  void Click();
  // The current cell moved, or a new column or row count made it stand for another
  // index (no Click for that).
  void CurrentChanged();
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QRect ContentRect(int left, int top, int right, int bottom) const;  // cells -> viewport pixels
  QPoint NearestCell(const QPoint& point) const;
  void PaintArea(QImage& image, const QRegion& area);
  void UpdateScrollRange();
  void ScrollIntoView(int col, int row);
  // Moves the current cell and the anchor, repainting the cells whose look changed.
  void MoveTo(int anchorCol, int anchorRow, int col, int row);
  void DragTo(const QPoint& viewportPoint);
  void AutoScroll();

  CellPainter* painter_ = nullptr;
  int colCount_ = 5;
  int rowCount_ = 5;
  int colWidth_ = 64;
  int rowHeight_ = 24;
  int col_ = 0;
  int row_ = 0;
  int anchorCol_ = 0;
  int anchorRow_ = 0;
  bool selecting_ = false;
  QImage buffer_;
  QTimer* scrollTimer_ = nullptr;  // scrolls while a drag is held past the edge
  QPoint dragPoint_;               // last viewport point of that drag
};

}  // namespace zil::ui
