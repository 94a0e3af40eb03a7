#pragma once
// StageView: the stage's canvas. It draws the scene it is given as PaintStage does, at
// its own zoom and place, whenever it is asked to (no timer: an idle stage sleeps), and
// turns the mouse and the keys into acts:
//   left drag        moves the edited image by whole image pixels (Shift: one axis only;
//                    Escape during the drag puts it back);
//   Alt + click      makes the window whose image shows at that pixel the edited one;
//   wheel, + and -   zoom about the cursor (1 .. 32);
//   middle drag, Space + left drag   pan;
//   arrows and block keys            nudge the edited image as the main window's keys do.
#include <QImage>
#include <QWidget>
#include <functional>

#include "ui/stage/image_drag.h"
#include "ui/stage/stage_painter.h"
#include "ui/stage/stage_scene.h"
#include "ui/stage/stage_viewport.h"

namespace zil::ui {

class StageView : public QWidget {
  Q_OBJECT

 public:
  // Fills a scene with what the stage shows now.
  using CollectScene = std::function<void(StageScene& scene)>;
  // The image a drag moves: the edited one.
  using EditedImage = std::function<SlotImage()>;

  StageView(CollectScene collect, EditedImage editedImage, QWidget* parent = nullptr);

  const StageViewport& viewport() const { return viewport_; }
  int zoom() const { return viewport_.zoom(); }
  // The zoom the view takes when it first has a size; 0 fits the images.
  void setOpeningZoom(int zoom) { openingZoom_ = zoom; }
  // About the cursor while it is over the view, else about the view's centre.
  void zoomIn();
  void zoomOut();
  void zoomAbout(QPoint viewPoint, int zoom);
  // The largest zoom that shows every window's image whole, with the origin when there is
  // room for it; the preview's part of the plane when no window shows an image.
  void fitImages();

  StageMarks marks() const { return marks_; }
  void setMarks(const StageMarks& marks);
  bool isDragging() const { return drag_.isActive(); }

 signals:
  void zoomChanged(int zoom);
  // The image pixel under the cursor; `inView` false when the cursor left the view.
  void cursorMoved(bool inView, QPoint imagePixel);
  // Alt + click on a window's image.
  void layerPicked(int slot);
  void nudgeRequested(int key, Qt::KeyboardModifiers modifiers);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void placeFirstTime();
  QRect imagesBox();
  void setZoomAndTell(int zoom, QPoint about);
  void startDrag(QPoint viewPoint);
  void dragTo(QPoint viewPoint, Qt::KeyboardModifiers modifiers);
  void pickLayer(QPoint viewPoint);
  void updateCursor();

  CollectScene collect_;
  EditedImage editedImage_;
  StageViewport viewport_;
  StageScene scene_;
  StageMarks marks_;
  QImage frame_;
  int openingZoom_ = 0;
  bool placed_ = false;
  // The wheel's turn not yet a whole step (high-resolution wheels send parts of one).
  int wheelRest_ = 0;

  ImageDrag drag_;
  QPoint dragFromView_;   // where the drag's press was
  QPoint dragFromPixel_;  // the image pixel under it
  bool spaceHeld_ = false;
  bool panning_ = false;
  QPoint panFrom_;
};

}  // namespace zil::ui
