#pragma once
// StageViewport: where the stage shows the image plane. Image pixel (x, y), counted from
// the offsets' origin (the top-left corner of an image whose PX and PY are 0), covers the
// zoom x zoom view pixels from origin() + (x, y) * zoom. Zooming about a view point keeps
// the image pixel under it (and the place inside that pixel) where it is; the origin
// stays where it is when the view is resized.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace zil::ui {

class StageViewport {
 public:
  static constexpr int kMinZoom = 1;
  static constexpr int kMaxZoom = 32;
  // From this zoom on, the stage draws the edges of the image pixels.
  static constexpr int kPixelGridZoom = 8;

  int zoom() const { return zoom_; }
  // The view position of the origin's corner.
  QPoint origin() const { return origin_; }
  void setOrigin(QPoint origin);

  // The image pixel under a view point (rounded towards minus infinity).
  QPoint imagePixelAt(QPoint viewPoint) const;
  // The view position of an image point's top-left corner.
  QPoint viewPointOf(QPoint imagePoint) const;
  // The view rectangle an image rectangle covers.
  QRect viewRectOf(const QRect& imageRect) const;

  // Sets the zoom (kept to 1..32), keeping the image pixel under `viewPoint` there.
  void zoomAbout(QPoint viewPoint, int zoom);
  // The next zoom of the stage's steps (1, 2, 3, 4, 6, 8, 12, 16, 24, 32) above or below
  // `zoom`; the ends stay.
  static int zoomedIn(int zoom);
  static int zoomedOut(int zoom);
  // The largest zoom (1..32) at which `imageRect` fits whole in a view of `viewSize`
  // inside a margin, and that rectangle centred there.
  void fit(const QRect& imageRect, QSize viewSize);
  // Whether `imageRect` fits whole in a view of `viewSize` inside that margin at zoom 1.
  static bool fitsWhole(const QRect& imageRect, QSize viewSize);
  // The zoom stays; `imageRect` is centred in a view of `viewSize`.
  void centre(const QRect& imageRect, QSize viewSize);
  void panBy(QPoint viewDelta) { setOrigin(origin_ + viewDelta); }

 private:
  int zoom_ = 1;
  QPoint origin_;
};

// Division rounded towards minus infinity.
constexpr int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace zil::ui
