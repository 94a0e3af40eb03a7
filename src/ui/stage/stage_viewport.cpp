#include "ui/stage/stage_viewport.h"

#include <algorithm>
#include <array>

namespace zil::ui {

namespace {

// The origin stays this far from the view at most: every view position the stage works
// out stays far inside an int, wherever the images lie (offsets are 16-bit, sizes too).
constexpr int kOriginLimit = 1 << 23;
// The room fit leaves around what it shows, in view pixels.
constexpr int kFitMargin = 16;

constexpr std::array<int, 10> kZoomSteps = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32};

}  // namespace

void StageViewport::setOrigin(QPoint origin) {
  origin_ =
      QPoint(std::clamp(origin.x(), -kOriginLimit, kOriginLimit), std::clamp(origin.y(), -kOriginLimit, kOriginLimit));
}

QPoint StageViewport::imagePixelAt(QPoint viewPoint) const {
  return QPoint(FloorDiv(viewPoint.x() - origin_.x(), zoom_), FloorDiv(viewPoint.y() - origin_.y(), zoom_));
}

QPoint StageViewport::viewPointOf(QPoint imagePoint) const { return origin_ + imagePoint * zoom_; }

QRect StageViewport::viewRectOf(const QRect& imageRect) const {
  return QRect(viewPointOf(imageRect.topLeft()), imageRect.size() * zoom_);
}

// The image pixel under the point and the place inside it scale together: the point
// lies as far into the pixel, in parts of it, before and after.
void StageViewport::zoomAbout(QPoint viewPoint, int zoom) {
  zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  const QPoint pixel = imagePixelAt(viewPoint);
  const QPoint inside = viewPoint - viewPointOf(pixel);  // 0 .. zoom_ - 1 each way
  const QPoint insideAfter(inside.x() * zoom / zoom_, inside.y() * zoom / zoom_);
  zoom_ = zoom;
  setOrigin(viewPoint - insideAfter - pixel * zoom_);
}

int StageViewport::zoomedIn(int zoom) {
  for (int step : kZoomSteps) {
    if (step > zoom) return step;
  }
  return kMaxZoom;
}

int StageViewport::zoomedOut(int zoom) {
  for (auto step = kZoomSteps.rbegin(); step != kZoomSteps.rend(); ++step) {
    if (*step < zoom) return *step;
  }
  return kMinZoom;
}

void StageViewport::fit(const QRect& imageRect, QSize viewSize) {
  const int width = std::max(viewSize.width() - 2 * kFitMargin, 1);
  const int height = std::max(viewSize.height() - 2 * kFitMargin, 1);
  const int across = width / std::max(imageRect.width(), 1);
  const int down = height / std::max(imageRect.height(), 1);
  zoom_ = std::clamp(std::min(across, down), kMinZoom, kMaxZoom);
  centre(imageRect, viewSize);
}

bool StageViewport::fitsWhole(const QRect& imageRect, QSize viewSize) {
  return imageRect.width() <= viewSize.width() - 2 * kFitMargin &&
         imageRect.height() <= viewSize.height() - 2 * kFitMargin;
}

void StageViewport::centre(const QRect& imageRect, QSize viewSize) {
  const QSize shown = imageRect.size() * zoom_;
  const QPoint corner((viewSize.width() - shown.width()) / 2, (viewSize.height() - shown.height()) / 2);
  setOrigin(corner - imageRect.topLeft() * zoom_);
}

}  // namespace zil::ui
