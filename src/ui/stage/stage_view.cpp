#include "ui/stage/stage_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cstdlib>

#include "ui/app/error_guard.h"

namespace zil::ui {

namespace {

bool IsNudgeKey(int key) {
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return false;
  }
}

}  // namespace

StageView::StageView(CollectScene collect, EditedImage editedImage, QWidget* parent)
    : QWidget(parent), collect_(std::move(collect)), editedImage_(std::move(editedImage)) {
  setObjectName(QStringLiteral("StageView"));
  setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is drawn
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setMinimumSize(64, 48);
  updateCursor();
}

void StageView::setMarks(const StageMarks& marks) {
  marks_ = marks;
  update();
}

void StageView::paintEvent(QPaintEvent*) {
  if (frame_.size() != size()) frame_ = QImage(size(), QImage::Format_RGB32);
  collect_(scene_);
  PaintStage(frame_, viewport_, scene_, marks_);
  QPainter(this).drawImage(0, 0, frame_);
}

// The origin stays where it is: a larger view shows more around it.
void StageView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!placed_ && !size().isEmpty()) placeFirstTime();
}

void StageView::placeFirstTime() {
  placed_ = true;
  if (openingZoom_ == 0) {
    fitImages();
    return;
  }
  viewport_.zoomAbout(QPoint(0, 0), openingZoom_);
  viewport_.centre(imagesBox(), size());
  emit zoomChanged(zoom());
}

QRect StageView::imagesBox() {
  collect_(scene_);
  const QRect images = scene_.windowLayersBox();
  if (images.isEmpty()) return PreviewArea();  // what the preview shows
  // The origin is shown with the images when both fit: images far from it are shown alone
  // rather than the empty plane between them and it.
  const QRect withOrigin = images.united(QRect(0, 0, 1, 1));
  return StageViewport::fitsWhole(withOrigin, size()) ? withOrigin : images;
}

void StageView::fitImages() {
  viewport_.fit(imagesBox(), size());
  update();
  emit zoomChanged(zoom());
}

void StageView::zoomAbout(QPoint viewPoint, int zoom) {
  viewport_.zoomAbout(viewPoint, zoom);
  update();
  emit zoomChanged(this->zoom());
}

void StageView::setZoomAndTell(int zoom, QPoint about) {
  if (zoom != this->zoom()) zoomAbout(about, zoom);
}

void StageView::zoomIn() {
  const QPoint cursor = mapFromGlobal(QCursor::pos());
  setZoomAndTell(StageViewport::zoomedIn(zoom()), rect().contains(cursor) ? cursor : rect().center());
}

void StageView::zoomOut() {
  const QPoint cursor = mapFromGlobal(QCursor::pos());
  setZoomAndTell(StageViewport::zoomedOut(zoom()), rect().contains(cursor) ? cursor : rect().center());
}

void StageView::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::MiddleButton || (event->button() == Qt::LeftButton && spaceHeld_)) {
    panning_ = true;
    panFrom_ = at;
  } else if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::AltModifier)) {
    RunGuarded([&] { pickLayer(at); });
  } else if (event->button() == Qt::LeftButton) {
    RunGuarded([&] { startDrag(at); });
  }
  updateCursor();
}

void StageView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (panning_ && !(event->buttons() & (Qt::MiddleButton | Qt::LeftButton))) {
    panning_ = false;  // its release was never seen here
    updateCursor();
  }
  if (panning_) {
    viewport_.panBy(at - panFrom_);
    panFrom_ = at;
    update();
  } else if (drag_.isActive()) {
    // A release never seen here (a message box took it) leaves the image where it is.
    if (event->buttons() & Qt::LeftButton) {
      RunGuarded([&] { dragTo(at, event->modifiers()); });
    } else {
      drag_.end();
      updateCursor();
    }
  }
  emit cursorMoved(true, viewport_.imagePixelAt(at));
}

void StageView::mouseReleaseEvent(QMouseEvent* event) {
  if (panning_ && (event->button() == Qt::MiddleButton || event->button() == Qt::LeftButton)) panning_ = false;
  if (event->button() == Qt::LeftButton) drag_.end();
  updateCursor();
}

// One step of the zoom for each notch of the wheel, about the cursor.
void StageView::wheelEvent(QWheelEvent* event) {
  wheelRest_ += event->angleDelta().y();
  const QPoint at = event->position().toPoint();
  while (wheelRest_ >= 120) {
    wheelRest_ -= 120;
    setZoomAndTell(StageViewport::zoomedIn(zoom()), at);
  }
  while (wheelRest_ <= -120) {
    wheelRest_ += 120;
    setZoomAndTell(StageViewport::zoomedOut(zoom()), at);
  }
  event->accept();
}

void StageView::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Space) {
    if (!event->isAutoRepeat()) spaceHeld_ = true;
    updateCursor();
  } else if (key == Qt::Key_Escape && drag_.isActive()) {
    RunGuarded([&] { drag_.cancel(); });  // the rest of this press moves nothing
    updateCursor();
  } else if (key == Qt::Key_Plus || key == Qt::Key_Equal) {
    zoomIn();
  } else if (key == Qt::Key_Minus) {
    zoomOut();
  } else if (IsNudgeKey(key) && !drag_.isActive()) {
    emit nudgeRequested(key, event->modifiers());
  } else {
    QWidget::keyPressEvent(event);
  }
}

void StageView::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
    spaceHeld_ = false;
    updateCursor();
    return;
  }
  QWidget::keyReleaseEvent(event);
}

void StageView::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  emit cursorMoved(false, QPoint());
}

// A Space released in another window is never seen here.
void StageView::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  spaceHeld_ = false;
  updateCursor();
}

void StageView::startDrag(QPoint viewPoint) {
  const SlotImage edited = editedImage_();
  if (!drag_.begin(edited.document, edited.index)) return;
  dragFromView_ = viewPoint;
  dragFromPixel_ = viewport_.imagePixelAt(viewPoint);
}

// The image pixel under the press stays under the cursor. With Shift the drag keeps to
// the axis it has gone farther along.
void StageView::dragTo(QPoint viewPoint, Qt::KeyboardModifiers modifiers) {
  QPoint delta = viewport_.imagePixelAt(viewPoint) - dragFromPixel_;
  if (modifiers & Qt::ShiftModifier) {
    const QPoint moved = viewPoint - dragFromView_;
    if (std::abs(moved.x()) >= std::abs(moved.y())) {
      delta.setY(0);
    } else {
      delta.setX(0);
    }
  }
  drag_.moveTo(delta);
}

void StageView::pickLayer(QPoint viewPoint) {
  collect_(scene_);
  const int slot = scene_.slotAt(viewport_.imagePixelAt(viewPoint));
  if (slot >= 0) emit layerPicked(slot);
}

void StageView::updateCursor() {
  if (panning_) {
    setCursor(Qt::ClosedHandCursor);
  } else if (spaceHeld_) {
    setCursor(Qt::OpenHandCursor);
  } else if (drag_.isActive()) {
    setCursor(Qt::SizeAllCursor);
  } else {
    setCursor(Qt::CrossCursor);
  }
}

}  // namespace zil::ui
