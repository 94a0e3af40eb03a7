#pragma once
// The preview's display control: it owns a back buffer in ordinary memory (a
// PixelSurface) and presents it into its widget.
#include <QWidget>
#include <cstdint>
#include <functional>

#include "ui/preview/pixel_surface.h"

namespace zil::ui {

// The preview's display control: a back buffer of the control's size (following
// it while autoSize is on), made when the control is first shown and presented into
// the control by present().
//
// Frames are paced to the screen's refresh: present() only asks for a repaint, and the
// frame timer bound to this control (FrameTimer::setDisplay) does not tick again
// before the next refresh period, so the preview never draws more frames than the
// screen shows.
class PreviewWidget : public QWidget {
  Q_OBJECT

 public:
  explicit PreviewWidget(QWidget* parent = nullptr);
  ~PreviewWidget() override;

  void setAutoSize(bool on) { autoSize_ = on; }

  // Raised at the end of initialize, once the back buffer exists.
  std::function<void()> onInitialize;
  // Raised at the start of finalize, while the back buffer still exists.
  std::function<void()> onFinalize;
  // Raised when the back buffer was made again for a new size (it is black then).
  std::function<void()> onResized;

  // Makes a back buffer of the control's size and raises onInitialize. Does
  // nothing when already initialised. Whatever onInitialize raises is passed on
  // (the control is initialised by then); when the control initialises itself on
  // being shown, the error goes to the application's error box instead.
  void initialize();
  // Raises onFinalize and releases the back buffer. Does nothing when not
  // initialised. Owners whose onFinalize refers to themselves call this before
  // they go; the destructor finalises too.
  void finalize();

  // True when initialised with a back buffer to draw on.
  bool canDraw() const { return initialized_ && !backBuffer_.isEmpty(); }
  PixelSurface& surface() { return backBuffer_; }

  // Presents the back buffer in the control: centred when the sizes differ and
  // clipped to the control's visible part. Asks for a repaint; the pixels are copied
  // when the paint comes, from the back buffer as it then is. The owner presents only
  // frames it drew because something changed.
  void present();

  // Time between two refreshes of the screen the control is on (60 a second
  // when the screen does not tell).
  std::int64_t refreshPeriodNs() const;

  // Where the back buffer's top-left lands in the control.
  QPoint presentOrigin() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  PixelSurface backBuffer_;
  bool autoSize_ = true;
  bool initialized_ = false;
};

}  // namespace zil::ui
