#include "ui/preview/preview_widget.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <exception>

#include "ui/app/error_guard.h"

namespace zil::ui {

PreviewWidget::PreviewWidget(QWidget* parent) : QWidget(parent) {
  // The whole control is painted from the back buffer every time.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

PreviewWidget::~PreviewWidget() { finalize(); }

void PreviewWidget::initialize() {
  if (initialized_) return;
  backBuffer_.setSize(width(), height());
  backBuffer_.fill(0);
  initialized_ = true;
  if (onInitialize) onInitialize();
}

void PreviewWidget::finalize() {
  if (!initialized_) return;
  // The surfaces stay until the handler is done with them, even when it raises.
  struct Release {
    PreviewWidget& draw;
    ~Release() {
      draw.backBuffer_.release();
      draw.initialized_ = false;
    }
  } release{*this};
  if (onFinalize) onFinalize();
}

void PreviewWidget::present() {
  if (canDraw()) update();
}

std::int64_t PreviewWidget::refreshPeriodNs() const {
  const QScreen* shown = screen();
  qreal rate = shown != nullptr ? shown->refreshRate() : 0.0;
  if (!(rate >= 20.0 && rate <= 500.0)) rate = 60.0;  // unknown or implausible
  return static_cast<std::int64_t>(1e9 / rate);
}

QPoint PreviewWidget::presentOrigin() const {
  return QPoint((width() - backBuffer_.width()) / 2, (height() - backBuffer_.height()) / 2);
}

void PreviewWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // An error of the initialisation (or of its handler) ends here, in the error box.
  if (!initialized_) RunGuarded([this] { initialize(); });
}

void PreviewWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!initialized_ || !autoSize_) return;
  if (backBuffer_.width() == width() && backBuffer_.height() == height()) return;
  try {
    backBuffer_.setSize(width(), height());
    backBuffer_.fill(0);
  } catch (const std::exception&) {
    backBuffer_.release();
  }
  if (onResized) onResized();
}

void PreviewWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QPoint origin = presentOrigin();
  if (!backBuffer_.isEmpty()) {
    // The back buffer's own pixels, wrapped without a copy.
    const QImage frame(reinterpret_cast<const uchar*>(backBuffer_.row(0)), backBuffer_.width(), backBuffer_.height(),
                       backBuffer_.width() * 4, QImage::Format_RGB32);
    painter.drawImage(origin, frame);
  }
  // What the back buffer does not cover is black.
  QRegion rest(event->rect());
  rest -= QRect(origin, QSize(backBuffer_.width(), backBuffer_.height()));
  for (const QRect& part : rest) painter.fillRect(part, Qt::black);
}

}  // namespace zil::ui
