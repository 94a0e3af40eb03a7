/*
 * Implements a scrollable grid of equal cells separated by one-pixel lines, with a current cell
 * and a rectangular selection stretching from an anchor cell to the current one. Every position
 * follows one pitch, cell size plus one, in content coordinates shifted by the scroll bars'
 * values; ContentRect, CellAt and NearestCell convert between cells and viewport pixels. Most
 * moves go through MoveTo, which clamps, repaints only the cells whose look changed and emits
 * CurrentChanged. Painting fills a back buffer in PaintArea, which lays down lines and cells, lets
 * the optional cell painter draw each cell and then inverts a focus rectangle over it. Mouse drags
 * select, and a timer scrolls while the pointer is outside the view.
 */
#include "ui/widgets/image_grid.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <climits>

namespace zil::ui {

namespace {

// Pixel arithmetic is done in 64 bits and clamped to int here, so a very large grid saturates
// instead of wrapping.
int ToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

// How often a drag held past the edge scrolls by one cell.
constexpr int kAutoScrollMs = 60;

}  // namespace

ImageGrid::ImageGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  // Every pixel of the viewport is painted from the back buffer.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
  // The timer runs only during a drag with the pointer outside the viewport.
  scrollTimer_ = new QTimer(this);
  scrollTimer_->setInterval(kAutoScrollMs);
  connect(scrollTimer_, &QTimer::timeout, this, &ImageGrid::AutoScroll);
  // Gives the scroll bars a range before the first resize.
  UpdateScrollRange();
}

void ImageGrid::SetColCount(int count) {
  // A count below 1 becomes 1; the current cell is pulled inside and the anchor collapses onto it,
  // dropping any selection.
  count = std::max(count, 1);
  if (count == colCount_) return;
  colCount_ = count;
  col_ = std::min(col_, colCount_ - 1);
  anchorCol_ = col_;
  anchorRow_ = row_;
  UpdateScrollRange();
  viewport()->update();
  // The whole viewport repaints here, since these changes bypass MoveTo.
  emit CurrentChanged();  // the current cell now stands for another index
}

void ImageGrid::SetRowCount(int count) {
  count = std::max(count, 1);
  if (count == rowCount_) return;
  rowCount_ = count;
  row_ = std::min(row_, rowCount_ - 1);
  anchorCol_ = col_;
  anchorRow_ = row_;
  UpdateScrollRange();
  viewport()->update();
  emit CurrentChanged();
}

void ImageGrid::SetDefaultColWidth(int width) {
  // Sizes below 1 become 1, which keeps the pitch at least 2 and every division by it valid.
  width = std::max(width, 1);
  if (width == colWidth_) return;
  colWidth_ = width;
  UpdateScrollRange();
  viewport()->update();
}

void ImageGrid::SetDefaultRowHeight(int height) {
  height = std::max(height, 1);
  if (height == rowHeight_) return;
  rowHeight_ = height;
  UpdateScrollRange();
  viewport()->update();
}

// Clamps, collapses the selection onto the new cell and scrolls it into view; Click is emitted
// even when the cell did not change.
void ImageGrid::SetCol(int col) {
  col = std::clamp(col, 0, colCount_ - 1);
  MoveTo(col, row_, col, row_);
  ScrollIntoView(col_, row_);
  emit Click();
}

void ImageGrid::SetRow(int row) {
  row = std::clamp(row, 0, rowCount_ - 1);
  MoveTo(col_, row, col_, row);
  ScrollIntoView(col_, row_);
  emit Click();
}

QRect ImageGrid::Selection() const {
  // Both corners are inclusive: anchor (3, 1) and current (1, 4) give columns 1 to 3 and rows 1 to
  // 4.
  return QRect(QPoint(std::min(col_, anchorCol_), std::min(row_, anchorRow_)),
               QPoint(std::max(col_, anchorCol_), std::max(row_, anchorRow_)));
}

void ImageGrid::SelectCells(int anchorCol, int anchorRow, int col, int row) {
  MoveTo(anchorCol, anchorRow, col, row);
  ScrollIntoView(col_, row_);
  emit Click();
}

// Covers cells left..right and top..bottom inclusive, without the line after the last one: with
// width 40 the pitch is 41, so column 2 at scroll 10 spans x 72 to 111.
QRect ImageGrid::ContentRect(int left, int top, int right, int bottom) const {
  const long long pitchX = colWidth_ + 1LL;
  const long long pitchY = rowHeight_ + 1LL;
  const long long x = horizontalScrollBar()->value();
  const long long y = verticalScrollBar()->value();
  return QRect(QPoint(ToInt(left * pitchX - x), ToInt(top * pitchY - y)),
               QPoint(ToInt(right * pitchX + colWidth_ - 1 - x), ToInt(bottom * pitchY + rowHeight_ - 1 - y)));
}

QRect ImageGrid::CellRect(int col, int row) const { return ContentRect(col, row, col, row); }

QPoint ImageGrid::CellAt(const QPoint& point) const {
  const long long x = static_cast<long long>(point.x()) + horizontalScrollBar()->value();
  const long long y = static_cast<long long>(point.y()) + verticalScrollBar()->value();
  // A point before the content gives (-1, -1).
  if (x < 0 || y < 0) return QPoint(-1, -1);
  // A point on a grid line belongs to the cell before it.
  const long long col = x / (colWidth_ + 1LL);
  const long long row = y / (rowHeight_ + 1LL);
  // A point past the last column or row, including the blank area beyond the content, also gives
  // (-1, -1).
  if (col >= colCount_ || row >= rowCount_) return QPoint(-1, -1);
  return QPoint(static_cast<int>(col), static_cast<int>(row));
}

QPoint ImageGrid::NearestCell(const QPoint& point) const {
  const long long x = static_cast<long long>(point.x()) + horizontalScrollBar()->value();
  const long long y = static_cast<long long>(point.y()) + verticalScrollBar()->value();
  // Clamped on every side, so a pointer outside the content still names a cell.
  const long long col = x < 0 ? 0 : x / (colWidth_ + 1LL);
  const long long row = y < 0 ? 0 : y / (rowHeight_ + 1LL);
  return QPoint(static_cast<int>(std::min<long long>(col, colCount_ - 1)),
                static_cast<int>(std::min<long long>(row, rowCount_ - 1)));
}

void ImageGrid::UpdateScrollRange() {
  // Grid lines lie only between cells, so the content ends with the last cell.
  const long long width = colCount_ * (colWidth_ + 1LL) - 1;
  const long long height = rowCount_ * (rowHeight_ + 1LL) - 1;
  const QSize view = viewport()->size();
  QScrollBar* horizontal = horizontalScrollBar();
  QScrollBar* vertical = verticalScrollBar();
  // The range is content minus view, not below 0; a page step is the view's size and a single step
  // one pitch.
  horizontal->setRange(0, ToInt(std::max<long long>(0, width - view.width())));
  horizontal->setPageStep(std::max(1, view.width()));
  horizontal->setSingleStep(colWidth_ + 1);
  vertical->setRange(0, ToInt(std::max<long long>(0, height - view.height())));
  vertical->setPageStep(std::max(1, view.height()));
  vertical->setSingleStep(rowHeight_ + 1);
}

void ImageGrid::ScrollIntoView(int col, int row) {
  const QRect cell = CellRect(col, row);
  const QSize view = viewport()->size();
  QScrollBar* horizontal = horizontalScrollBar();
  QScrollBar* vertical = verticalScrollBar();
  // A cell wider than the view, or one starting before it, is aligned to its left edge; otherwise
  // the grid scrolls just far enough to show its right edge. setValue keeps the value inside the
  // range.
  if (cell.left() < 0 || cell.width() > view.width())
    horizontal->setValue(horizontal->value() + cell.left());
  else if (cell.right() >= view.width())
    horizontal->setValue(horizontal->value() + cell.right() + 1 - view.width());
  if (cell.top() < 0 || cell.height() > view.height())
    vertical->setValue(vertical->value() + cell.top());
  else if (cell.bottom() >= view.height())
    vertical->setValue(vertical->value() + cell.bottom() + 1 - view.height());
}

// All four coordinates are clamped, so out-of-range values land on the grid's edge.
void ImageGrid::MoveTo(int anchorCol, int anchorRow, int col, int row) {
  const QRect oldSelection = Selection();
  const int oldCol = col_;
  const int oldRow = row_;
  anchorCol_ = std::clamp(anchorCol, 0, colCount_ - 1);
  anchorRow_ = std::clamp(anchorRow, 0, rowCount_ - 1);
  col_ = std::clamp(col, 0, colCount_ - 1);
  row_ = std::clamp(row, 0, rowCount_ - 1);
  const QRect newSelection = Selection();
  // Both rectangles follow cell borders, so their symmetric difference holds exactly the cells whose
  // highlight changed; the old and new current cells change their look as well.
  QRegion changed;
  if (oldSelection != newSelection) {
    changed =
        QRegion(ContentRect(oldSelection.left(), oldSelection.top(), oldSelection.right(), oldSelection.bottom())) ^
        QRegion(ContentRect(newSelection.left(), newSelection.top(), newSelection.right(), newSelection.bottom()));
  }
  if (oldCol != col_ || oldRow != row_) {
    changed += CellRect(oldCol, oldRow);
    changed += CellRect(col_, row_);
  }
  // Nothing repaints when neither the selection nor the current cell changed.
  if (!changed.isEmpty()) viewport()->update(changed);
  // An anchor-only change repaints but emits no CurrentChanged.
  if (oldCol != col_ || oldRow != row_) emit CurrentChanged();
}

void ImageGrid::PaintArea(QImage& image, const QRegion& requested) {
  // The request is cut to the image; nothing is painted outside it.
  const QRegion area = requested & image.rect();
  if (area.isEmpty()) return;

  // Take the pixel address before a painter opens on the image: bits() may detach it.
  DrawTarget target;
  target.Bits = reinterpret_cast<std::uint32_t*>(image.bits());
  target.Width = image.width();
  target.Height = image.height();
  target.Stride = static_cast<int>(image.bytesPerLine() / 4);

  const QPalette& colors = palette();
  const QColor baseColor = colors.color(QPalette::Base);
  const QColor highlightColor = colors.color(QPalette::Highlight);
  const QColor lineColor = colors.color(QPalette::Button);
  const QPen textPen(colors.color(QPalette::Text));
  const QPen highlightedTextPen(colors.color(QPalette::HighlightedText));
  const QBrush baseBrush(baseColor);
  const QBrush highlightBrush(highlightColor);
  const QFont& cellFont = font();

  QPainter painter(&image);
  const QRect content = ContentRect(0, 0, colCount_ - 1, rowCount_ - 1);
  // Outside the content the area gets the base colour; inside it gets the line colour, which the
  // cells then cover, leaving only the lines visible.
  for (const QRect& part : area) {
    const QRect inside = part & content;
    for (const QRect& outside : QRegion(part) - inside) painter.fillRect(outside, baseColor);
    if (!inside.isEmpty()) painter.fillRect(inside, lineColor);
  }

  const QRect bounds = area.boundingRect() & content;
  if (bounds.isEmpty()) return;
  const int offsetX = horizontalScrollBar()->value();
  const int offsetY = verticalScrollBar()->value();
  const int pitchX = colWidth_ + 1;
  const int pitchY = rowHeight_ + 1;
  // bounds lies inside the content, so these sums are never negative; a pixel on a line belongs to
  // the cell before it, as in CellAt.
  const int firstCol = (bounds.left() + offsetX) / pitchX;
  const int lastCol = std::min(colCount_ - 1, (bounds.right() + offsetX) / pitchX);
  const int firstRow = (bounds.top() + offsetY) / pitchY;
  const int lastRow = std::min(rowCount_ - 1, (bounds.bottom() + offsetY) / pitchY);
  // With one rectangle, testing cells against bounds suffices; with several, cells are tested
  // against the region itself, so those in the gaps between rectangles are skipped.
  const bool oneRect = area.rectCount() == 1;
  const QRect selection = Selection();
  const bool focused = hasFocus();
  const QRect imageRect = image.rect();

  painter.setFont(cellFont);
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int col = firstCol; col <= lastCol; ++col) {
      const QRect cell(col * pitchX - offsetX, row * pitchY - offsetY, colWidth_, rowHeight_);
      if (oneRect ? !cell.intersects(bounds) : !area.intersects(cell)) continue;
      const bool current = col == col_ && row == row_;
      // The focused current cell shows the focus rectangle instead of the highlight; without the
      // focus the current cell is one more selected cell.
      const bool focusedCurrent = current && focused;
      const bool highlighted = !focusedCurrent && selection.contains(col, row);
      // The clip keeps whatever the cell painter draws through the QPainter inside the cell.
      painter.setClipRect(cell);
      painter.fillRect(cell, highlighted ? highlightColor : baseColor);
      if (painter_ != nullptr) {
        painter.setPen(highlighted ? highlightedTextPen : textPen);
        painter.setBrush(Qt::NoBrush);
        painter.setBackground(highlighted ? highlightBrush : baseBrush);
        painter.setBackgroundMode(Qt::TransparentMode);
        // The font is set again for each cell, in case the cell painter changed it.
        if (!(painter.font() == cellFont)) painter.setFont(cellFont);
        const QRect clip = cell & imageRect;
        // DrawTarget clips take right and bottom as exclusive, hence the + 1.
        target.Clip = Rect{clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1};
        CellCanvas canvas{painter, target, cell, highlighted};
        painter_->DrawCell(col, row, canvas);
      }
      if (focusedCurrent) {
        // A dotted focus rectangle that inverts the pixels under it; the raster
        // painter has already written everything it drew.
        const QRect clip = cell & imageRect;
        // The checkerboard follows content coordinates, so the dots keep their place while
        // scrolling; XOR with 0xFFFFFF inverts the colour and keeps the top byte.
        auto invert = [&](int x, int y) {
          if (x >= clip.left() && x <= clip.right() && ((x + offsetX + y + offsetY) & 1) == 0)
            target.Row(y)[x] ^= 0x00FFFFFFu;
        };
        for (int y = clip.top(); y <= clip.bottom(); ++y) {
          // The top and bottom rows are inverted across, the other rows only at the two side
          // columns; invert skips pixels outside the clip.
          if (y == cell.top() || y == cell.bottom()) {
            for (int x = clip.left(); x <= clip.right(); ++x) invert(x, y);
          } else {
            invert(cell.left(), y);
            invert(cell.right(), y);
          }
        }
      }
    }
  }
}

void ImageGrid::PaintInto(QImage& image, const QRect& area) {
  // Other formats are converted to RGB32 first, because PaintArea writes 32-bit pixels directly
  // through the DrawTarget.
  if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32 &&
      image.format() != QImage::Format_ARGB32_Premultiplied) {
    image = image.convertToFormat(QImage::Format_RGB32);
  }
  PaintArea(image, QRegion(area));
}

void ImageGrid::paintEvent(QPaintEvent* event) {
  const QSize size = viewport()->size();
  // The buffer is remade only when the size changes; only the event's region is painted and
  // copied, which is all the screen shows of it.
  if (buffer_.size() != size) buffer_ = QImage(size, QImage::Format_RGB32);
  // A zero-sized viewport gives a null image and nothing to paint.
  if (buffer_.isNull()) return;
  PaintArea(buffer_, event->region());
  QPainter screen(viewport());
  for (const QRect& part : event->region()) screen.drawImage(part.topLeft(), buffer_, part);
}

void ImageGrid::resizeEvent(QResizeEvent* event) {
  // The scroll range depends on the viewport's new size, so it is recomputed on each resize.
  UpdateScrollRange();
  QAbstractScrollArea::resizeEvent(event);
}

void ImageGrid::focusInEvent(QFocusEvent* event) {
  // Only the current cell repaints, since focus only swaps its highlight for the focus rectangle.
  viewport()->update(CellRect(col_, row_));
  QAbstractScrollArea::focusInEvent(event);
}

void ImageGrid::focusOutEvent(QFocusEvent* event) {
  viewport()->update(CellRect(col_, row_));
  QAbstractScrollArea::focusOutEvent(event);
}

void ImageGrid::mousePressEvent(QMouseEvent* event) {
  const Qt::MouseButton button = event->button();
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  if (button == Qt::LeftButton) {
    const QPoint point = event->position().toPoint();
    const QPoint cell = CellAt(point);
    if (cell.x() >= 0) {
      // Shift moves the anchor to the clicked cell and keeps the current cell; without Shift both
      // go to the clicked cell.
      if (modifiers & Qt::ShiftModifier)
        MoveTo(cell.x(), cell.y(), col_, row_);
      else
        MoveTo(cell.x(), cell.y(), cell.x(), cell.y());
      // A drag starts only from a press on a cell; a press on blank space starts none.
      selecting_ = true;
      dragPoint_ = point;
    }
  }
  event->accept();
  // MouseDown goes out for every button, whether or not the press hit a cell.
  emit MouseDown(button, modifiers);
}

void ImageGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double-click moves nothing and starts no selection; its
  // release still pairs with this press.
  event->accept();
  emit MouseDown(event->button(), event->modifiers());
}

void ImageGrid::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  // Dragging continues only while the left button stays down.
  if (selecting_ && (event->buttons() & Qt::LeftButton)) DragTo(event->position().toPoint());
}

void ImageGrid::DragTo(const QPoint& point) {
  dragPoint_ = point;
  const QRect view = viewport()->rect();
  // Inside the view the timer stops; outside it starts once and is not restarted on each move, so
  // its pace holds.
  if (view.contains(point)) {
    scrollTimer_->stop();
  } else if (!scrollTimer_->isActive()) {
    scrollTimer_->start();
  }
  // The pointer is clamped into the view, so the cell under the nearest edge is picked; the
  // current cell stays while the anchor follows the pointer.
  const QPoint inside(std::clamp(point.x(), 0, std::max(0, view.width() - 1)),
                      std::clamp(point.y(), 0, std::max(0, view.height() - 1)));
  const QPoint cell = NearestCell(inside);
  MoveTo(cell.x(), cell.y(), col_, row_);
}

void ImageGrid::AutoScroll() {
  // A tick after the selection ended stops the timer instead of scrolling.
  if (!selecting_) {
    scrollTimer_->stop();
    return;
  }
  const QRect view = viewport()->rect();
  QScrollBar* horizontal = horizontalScrollBar();
  QScrollBar* vertical = verticalScrollBar();
  // Each tick scrolls one pitch toward each side the pointer is past, then repeats the drag so the
  // anchor follows the newly shown cells.
  if (dragPoint_.x() < 0) horizontal->setValue(horizontal->value() - (colWidth_ + 1));
  if (dragPoint_.x() >= view.width()) horizontal->setValue(horizontal->value() + colWidth_ + 1);
  if (dragPoint_.y() < 0) vertical->setValue(vertical->value() - (rowHeight_ + 1));
  if (dragPoint_.y() >= view.height()) vertical->setValue(vertical->value() + rowHeight_ + 1);
  DragTo(dragPoint_);
}

void ImageGrid::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // Click is emitted once per left-button selection, at release; MouseUp goes out for every
  // release.
  if (event->button() == Qt::LeftButton && selecting_) {
    selecting_ = false;
    scrollTimer_->stop();
    emit Click();
  }
  emit MouseUp(event->button(), event->modifiers());
}

void ImageGrid::keyPressEvent(QKeyEvent* event) {
  int col = col_;
  int row = row_;
  // A page is the number of whole rows the view holds, at least 1; Home and End move only the
  // column.
  const int page = std::max(1, viewport()->height() / (rowHeight_ + 1));
  switch (event->key()) {
    case Qt::Key_Left: --col; break;
    case Qt::Key_Right: ++col; break;
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    case Qt::Key_Home: col = 0; break;
    case Qt::Key_End: col = colCount_ - 1; break;
    case Qt::Key_PageUp: row -= page; break;
    case Qt::Key_PageDown: row += page; break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  event->accept();
  col = std::clamp(col, 0, colCount_ - 1);
  row = std::clamp(row, 0, rowCount_ - 1);
  // A key that leaves the cell where it is, such as one pressed against an edge, emits no Click,
  // unlike SetCol and SetRow.
  if (col == col_ && row == row_) return;
  // Shift extends the selection from the unchanged anchor; without it the selection collapses onto
  // the new cell.
  if (event->modifiers() & Qt::ShiftModifier)
    MoveTo(anchorCol_, anchorRow_, col, row);
  else
    MoveTo(col, row, col, row);
  ScrollIntoView(col_, row_);
  emit Click();
}

}  // namespace zil::ui
