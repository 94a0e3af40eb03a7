#include "ui/widgets/tool_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace zil::ui {

namespace {

const QColor kOutline(40, 40, 40);

// A floppy disk: body, label and shutter.
void DrawSave(QPainter& p) {
  p.setPen(kOutline);
  p.setBrush(QColor(40, 80, 170));
  p.drawRect(1, 1, 13, 13);
  p.setBrush(Qt::white);
  p.drawRect(4, 1, 7, 5);
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(4, 9, 7, 5);
  p.fillRect(8, 10, 2, 3, kOutline);
}

// A small landscape picture: sky, a hill and the sun. The bitmap icons add to it.
void DrawLandscape(QPainter& p) {
  p.setPen(kOutline);
  p.setBrush(QColor(150, 200, 255));
  p.drawRect(0, 2, 12, 10);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 150, 60));
  p.drawPolygon(QPolygon({QPoint(1, 12), QPoint(5, 6), QPoint(9, 12)}));
  p.setBrush(QColor(250, 210, 40));
  p.drawEllipse(QPoint(9, 5), 2, 2);
}

// The landscape with a green plus in its corner.
void DrawAddBitmap(QPainter& p) {
  DrawLandscape(p);
  // The plus: a green square with a white cross.
  p.fillRect(10, 9, 6, 6, QColor(0, 140, 0));
  p.fillRect(11, 11, 4, 2, Qt::white);
  p.fillRect(12, 10, 2, 4, Qt::white);
}

// A painter's palette with four colour dots.
void DrawLoadPalette(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath board;
  board.addEllipse(QRectF(0.5, 2.5, 15, 11));
  QPainterPath thumb;
  thumb.addEllipse(QRectF(9, 8, 3.5, 3.5));
  p.setPen(kOutline);
  p.setBrush(QColor(225, 190, 130));
  p.drawPath(board.subtracted(thumb));
  p.setPen(Qt::NoPen);
  const QColor dots[] = {Qt::red, QColor(0, 170, 0), Qt::blue, QColor(240, 200, 0)};
  const QPointF places[] = {{4, 6}, {7.5, 4.8}, {11.5, 5.5}, {4.5, 10}};
  for (int i = 0; i < 4; ++i) {
    p.setBrush(dots[i]);
    p.drawEllipse(places[i], 1.6, 1.6);
  }
}

void DrawPage(QPainter& p, int x, int y, int w, int h) {
  p.setPen(kOutline);
  p.setBrush(Qt::white);
  p.drawRect(x, y, w, h);
  for (int line = y + 2; line < y + h - 1; line += 2) p.drawLine(x + 2, line, x + w - 2, line);
}

// Two overlapping pages.
void DrawCopy(QPainter& p) {
  DrawPage(p, 0, 0, 9, 11);
  DrawPage(p, 6, 4, 9, 11);
}

// Open scissors: two blades crossing above two finger rings.
void DrawCut(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(90, 90, 90), 1.5));
  p.drawLine(QPointF(4, 1), QPointF(10.5, 10));
  p.drawLine(QPointF(12, 1), QPointF(5.5, 10));
  p.setPen(QPen(QColor(200, 30, 30), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(4.5, 12.5), 2.5, 2.5);
  p.drawEllipse(QPointF(11.5, 12.5), 2.5, 2.5);
}

// A clipboard with a page on it.
void DrawPaste(QPainter& p) {
  p.setPen(kOutline);
  p.setBrush(QColor(170, 120, 60));
  p.drawRect(1, 2, 11, 13);
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(4, 0, 5, 3);
  DrawPage(p, 6, 6, 9, 9);
}

// A red cross.
void DrawDelete(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(210, 20, 20), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(3, 3), QPointF(13, 13));
  p.drawLine(QPointF(13, 3), QPointF(3, 13));
}

// The landscape with a blue arrow leaving it to the right.
void DrawExport(QPainter& p) {
  DrawLandscape(p);
  // The arrow, with a white rim so it stands out on the picture.
  const QPolygon arrow(
      {QPoint(5, 10), QPoint(10, 10), QPoint(10, 7), QPoint(15, 11), QPoint(10, 15), QPoint(10, 12), QPoint(5, 12)});
  p.setPen(Qt::white);
  p.setBrush(QColor(20, 80, 200));
  p.drawPolygon(arrow);
}

// A curved arrow: an arc from one side over the top, its head pointing down at the
// other end. Undo turns to the left, redo (mirrored) to the right.
void DrawTurnArrow(QPainter& p, bool toTheRight) {
  if (toTheRight) {
    p.translate(kToolIconSize, 0);
    p.scale(-1, 1);
  }
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(30, 110, 200), 2.2, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  QPainterPath arc;
  arc.moveTo(13, 13);
  arc.cubicTo(13, 4, 6, 3, 4, 8);
  p.drawPath(arc);
  p.setPen(QPen(QColor(30, 110, 200), 1));
  p.setBrush(QColor(30, 110, 200));
  p.drawPolygon(QPolygonF({QPointF(0.5, 6.5), QPointF(7.5, 7), QPointF(3, 12.5)}));
}

}  // namespace

QPixmap ToolIconPixmap(ToolIconKind icon) {
  QPixmap pixmap(kToolIconSize, kToolIconSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  switch (icon) {
    case ToolIconKind::Save: DrawSave(p); break;
    case ToolIconKind::AddBitmap: DrawAddBitmap(p); break;
    case ToolIconKind::LoadPalette: DrawLoadPalette(p); break;
    case ToolIconKind::Copy: DrawCopy(p); break;
    case ToolIconKind::Cut: DrawCut(p); break;
    case ToolIconKind::Paste: DrawPaste(p); break;
    case ToolIconKind::Delete: DrawDelete(p); break;
    case ToolIconKind::Export: DrawExport(p); break;
    case ToolIconKind::Undo: DrawTurnArrow(p, false); break;
    case ToolIconKind::Redo: DrawTurnArrow(p, true); break;
  }
  return pixmap;
}

QIcon ToolIcon(ToolIconKind icon) { return QIcon(ToolIconPixmap(icon)); }

}  // namespace zil::ui
