#pragma once
// The preview's frame timer, run by the event loop while the application is idle.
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

  // Raised with the number of whole intervals that passed since the last tick
  // (at least 1). An error it raises is shown in the application's error box.
  std::function<void(int lagCount)> OnTimer;

  // The least time between two ticks, in milliseconds (0 and 1 tick as often as the
  // display allows). A change takes effect for the next tick.
  int Interval() const { return interval_; }
  void SetInterval(int milliseconds);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // With ActiveOnly the timer stands still while another application is active and
  // resumes when the application is active again.
  bool ActiveOnly() const { return activeOnly_; }
  void SetActiveOnly(bool on);
  // Kept for the form's settings; ticks report the full lag.
  int MaxLag() const { return maxLag_; }
  void SetMaxLag(int count) { maxLag_ = count; }

  // Paces the ticks to the screen of `display`: no two ticks less than one
  // refresh period apart, as a present that waits for the vertical blank would.
  // Null: ticks paced by the interval alone.
  void SetDisplay(PreviewWidget* display);

  // max(elapsed div max(interval, 1), 1).
  static int LagCount(std::int64_t elapsedMs, int intervalMs);

  // True while the timer is waiting for its next tick (enabled, and active when
  // ActiveOnly).
  bool Running() const { return timer_.isActive(); }

 private:
  void Tick();
  void Schedule();
  bool MayRun() const;
  std::int64_t NsUntilDue() const;

  QTimer timer_;
  QElapsedTimer clock_;
  QPointer<PreviewWidget> display_;
  std::int64_t lastTickNs_ = 0;
  int interval_ = 0;
  bool enabled_ = true;
  bool activeOnly_ = true;
  bool inTick_ = false;
  int maxLag_ = 10;
};

// The animation's frame period for a velocity: 1000 div velocity milliseconds.
// A velocity of 0 or below has no period: 0 is returned and the animation holds
// its frame until the velocity is raised.
int AnimationInterval(int velocity);

}  // namespace zil::ui
