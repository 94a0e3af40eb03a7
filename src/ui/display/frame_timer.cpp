#include "ui/display/frame_timer.h"

#include <QGuiApplication>
#include <algorithm>

#include "ui/display/preview_widget.h"
#include "ui/error_guard.h"

namespace zil::ui {

FrameTimer::FrameTimer(QObject* parent) : QObject(parent) {
  timer_.setSingleShot(true);
  // Ticks a few milliseconds apart need the precise kind; it costs nothing when idle.
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState) { Schedule(); });
  }
  clock_.start();
  lastTickNs_ = 0;
  Schedule();
}

FrameTimer::~FrameTimer() = default;

void FrameTimer::SetInterval(int milliseconds) {
  interval_ = std::max(milliseconds, 0);
  Schedule();
}

void FrameTimer::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  // Time spent disabled does not count as lag.
  if (on) lastTickNs_ = clock_.nsecsElapsed();
  Schedule();
}

void FrameTimer::SetActiveOnly(bool on) {
  activeOnly_ = on;
  Schedule();
}

void FrameTimer::SetDisplay(PreviewWidget* display) {
  display_ = display;
  Schedule();
}

int FrameTimer::LagCount(std::int64_t elapsedMs, int intervalMs) {
  const std::int64_t lag = elapsedMs / std::max(intervalMs, 1);
  return static_cast<int>(std::clamp<std::int64_t>(lag, 1, 0x7FFFFFFF));
}

bool FrameTimer::MayRun() const {
  if (!enabled_) return false;
  return !activeOnly_ || QGuiApplication::applicationState() == Qt::ApplicationActive;
}

std::int64_t FrameTimer::NsUntilDue() const {
  std::int64_t period = std::int64_t{interval_} * 1000000;
  if (display_) period = std::max(period, display_->RefreshPeriodNs());
  return lastTickNs_ + period - clock_.nsecsElapsed();
}

void FrameTimer::Schedule() {
  if (!MayRun()) {
    timer_.stop();
    return;
  }
  const std::int64_t wait = NsUntilDue();
  // Whole milliseconds, rounded up so that the tick never comes early.
  const int ms = wait <= 0 ? 0 : static_cast<int>(std::min<std::int64_t>((wait + 999999) / 1000000, 0x7FFFFFFF));
  timer_.start(ms);
}

void FrameTimer::Tick() {
  if (!MayRun()) {
    timer_.stop();
    return;
  }
  if (NsUntilDue() > 0) {  // woken early, or the interval grew meanwhile
    Schedule();
    return;
  }
  const std::int64_t now = clock_.nsecsElapsed();
  const int lag = LagCount((now - lastTickNs_) / 1000000, interval_);
  lastTickNs_ = now;
  if (OnTimer && !inTick_) {
    // No tick inside a tick: an error box the handler opens runs the event loop.
    inTick_ = true;
    try {
      OnTimer(lag);
    } catch (const std::exception& error) {
      ShowErrorBox(QString::fromUtf8(error.what()));
    }
    inTick_ = false;
  }
  Schedule();
}

int AnimationInterval(int velocity) { return velocity > 0 ? 1000 / velocity : 0; }

}  // namespace zil::ui
