#include "ui/stage/stage_painter.h"

#include <QImage>
#include <QPainter>

#include "ui/preview/preview_frame.h"
#include "ui/stage/stage_scene.h"
#include "ui/stage/stage_viewport.h"

namespace zil::ui {

namespace {

constexpr QRgb kCrossColor = 0xFFFFE000;
constexpr QRgb kCrossShadow = 0xFF000000;
constexpr QRgb kBoxColor = 0xFFFFFFFF;
constexpr QRgb kOtherBoxColor = 0xFFB0B0B0;

// The part of the image plane the preview shows at zoom 1 (PreviewArea), with its
// lattice and the silver reference lines, as the preview draws them.
void PaintPreviewGuides(QPainter& painter, const StageViewport& view) {
  const QRect shown = view.viewRectOf(PreviewArea());
  painter.setPen(QPen(QColor::fromRgb(kGuideGrey), 1));
  for (int i = 1; i <= kGuideHorizontalLines; ++i) {
    const int y = view.viewPointOf(QPoint(0, kGuideCellHeight * i - kPreviewOriginY)).y();
    painter.drawLine(shown.left(), y, shown.right(), y);
  }
  for (int i = 1; i <= kGuideVerticalLines; ++i) {
    const int x = view.viewPointOf(QPoint(kGuideCellWidth * i - kPreviewOriginX, 0)).x();
    painter.drawLine(x, shown.top(), x, shown.bottom());
  }
  painter.setPen(QPen(QColor::fromRgb(kGuideSilver), 1));
  const QPoint reference =
      view.viewPointOf(QPoint(kGuideReferenceX - kPreviewOriginX, kGuideReferenceY - kPreviewOriginY));
  painter.drawLine(shown.left(), reference.y(), shown.right(), reference.y());
  painter.drawLine(reference.x(), shown.top(), reference.x(), shown.bottom());
  painter.setPen(QPen(QColor::fromRgb(kGuideGrey), 1, Qt::DashLine));
  painter.drawRect(shown.adjusted(-1, -1, 0, 0));
}

// A box drawn just outside the image pixels it surrounds; an image without pixels has none.
void PaintBox(QPainter& painter, const StageViewport& view, const QRect& box) {
  if (box.isEmpty()) return;
  const QRect shown = view.viewRectOf(box);
  painter.drawRect(shown.adjusted(-1, -1, 0, 0));
}

void PaintBoxes(QPainter& painter, const StageViewport& view, const StageScene& scene, bool everyBox) {
  if (everyBox) {
    painter.setPen(QPen(QColor::fromRgb(kOtherBoxColor), 1, Qt::DashLine));
    for (std::size_t i = 0; i < scene.layers.size(); ++i) {
      if (scene.layerSlots[i] >= 0 && static_cast<int>(i) != scene.editedLayer) {
        PaintBox(painter, view, LayerBox(*scene.layers[i].entry));
      }
    }
  }
  if (scene.editedLayer < 0) return;
  const QRect box = LayerBox(*scene.layers[static_cast<std::size_t>(scene.editedLayer)].entry);
  // White under black dashes: the edited image's box shows on every colour.
  painter.setPen(QPen(QColor::fromRgb(kBoxColor), 1));
  PaintBox(painter, view, box);
  painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
  PaintBox(painter, view, box);
}

// A light line along the origin's row and column of view pixels and a dark one just above
// and left of it, outside image pixel (0, 0): the cross shows on every colour.
void PaintCross(QPainter& painter, const StageViewport& view, QSize size) {
  const QPoint origin = view.origin();
  painter.setPen(QPen(QColor::fromRgb(kCrossShadow), 1));
  painter.drawLine(0, origin.y() - 1, size.width() - 1, origin.y() - 1);
  painter.drawLine(origin.x() - 1, 0, origin.x() - 1, size.height() - 1);
  painter.setPen(QPen(QColor::fromRgb(kCrossColor), 1));
  painter.drawLine(0, origin.y(), size.width() - 1, origin.y());
  painter.drawLine(origin.x(), 0, origin.x(), size.height() - 1);
}

}  // namespace

void PaintStage(QImage& frame, const StageViewport& view, const StageScene& scene, const StageMarks& marks) {
  DrawStageLayers(frame, view, scene.layers, scene.background);
  QPainter painter(&frame);
  if (marks.previewGuides) PaintPreviewGuides(painter, view);
  PaintCross(painter, view, frame.size());
  PaintBoxes(painter, view, scene, marks.everyBox);
}

}  // namespace zil::ui
