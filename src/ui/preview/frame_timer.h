#pragma once
// The preview's frame timer, run by the event loop. Its owner enables it only while
// there is a frame to draw (a change waits, or an animation runs), so an idle editor
// is not woken by it.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace zil::ui {

class PreviewWidget;

class FrameTimer : public QObject {
  Q_OBJECT

 public:
  explicit FrameTimer(QObject* parent = nullptr);
  ~FrameTimer() override;

  // Raised on every tick. An error it raises is shown in the application's error box.
  std::function<void()> onTick;

  // The least time between two ticks, in milliseconds (0 and 1 tick as often as the
  // display allows). A change takes effect for the next tick.
  int interval() const { return interval_; }
  void setInterval(int milliseconds);
  void setEnabled(bool on);
  // When active only, the timer stands still while another application is active and
  // resumes when the application is active again.
  void setActiveOnly(bool on);

  // Paces the ticks to the screen of `display`: no two ticks less than one
  // refresh period apart, as a present that waits for the vertical blank would.
  // Null: ticks paced by the interval alone.
  void setDisplay(PreviewWidget* display);

  // True while the timer is waiting for its next tick (enabled, and active when
  // active only).
  bool isRunning() const { return timer_.isActive(); }

 private:
  void tick();
  void schedule();
  bool mayRun() const;
  std::int64_t nsUntilDue() const;

  QTimer timer_;
  QElapsedTimer clock_;
  QPointer<PreviewWidget> display_;
  std::int64_t lastTickNs_ = 0;
  int interval_ = 0;
  bool enabled_ = true;
  bool activeOnly_ = true;
  bool inTick_ = false;
};

// The animation's frame period for a velocity: 1000 div velocity milliseconds.
// A velocity of 0 or below has no period: 0 is returned and the animation holds
// its frame until the velocity is raised.
int AnimationInterval(int velocity);

// The frame rate an exported animation takes for a velocity: the velocity itself, in
// frames a second. A velocity of 0, which holds the preview, would give no animation at
// all, so it is taken as 10.
int AnimationFramesPerSecond(int velocity);

}  // namespace zil::ui
