#include "ui/preview/frame_timer.h"

#include <QGuiApplication>
#include <algorithm>

#include "ui/app/error_guard.h"
#include "ui/preview/preview_widget.h"

namespace zil::ui {

FrameTimer::FrameTimer(QObject* parent) : QObject(parent) {
  timer_.setSingleShot(true);
  // Ticks a few milliseconds apart need the precise kind; it costs nothing when idle.
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState) { schedule(); });
  }
  clock_.start();
  lastTickNs_ = 0;
  schedule();
}

FrameTimer::~FrameTimer() = default;

void FrameTimer::setInterval(int milliseconds) {
  interval_ = std::max(milliseconds, 0);
  schedule();
}

void FrameTimer::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  // The first tick after enabling keeps the pace of a running timer.
  if (on) lastTickNs_ = clock_.nsecsElapsed();
  schedule();
}

void FrameTimer::setActiveOnly(bool on) {
  activeOnly_ = on;
  schedule();
}

void FrameTimer::setDisplay(PreviewWidget* display) {
  display_ = display;
  schedule();
}

bool FrameTimer::mayRun() const {
  if (!enabled_) return false;
  return !activeOnly_ || QGuiApplication::applicationState() == Qt::ApplicationActive;
}

std::int64_t FrameTimer::nsUntilDue() const {
  std::int64_t period = std::int64_t{interval_} * 1000000;
  if (display_) period = std::max(period, display_->refreshPeriodNs());
  return lastTickNs_ + period - clock_.nsecsElapsed();
}

void FrameTimer::schedule() {
  if (!mayRun()) {
    timer_.stop();
    return;
  }
  const std::int64_t wait = nsUntilDue();
  // Whole milliseconds, rounded up so that the tick never comes early.
  const int ms = wait <= 0 ? 0 : static_cast<int>(std::min<std::int64_t>((wait + 999999) / 1000000, 0x7FFFFFFF));
  timer_.start(ms);
}

void FrameTimer::tick() {
  if (!mayRun()) {
    timer_.stop();
    return;
  }
  if (nsUntilDue() > 0) {  // woken early, or the interval grew meanwhile
    schedule();
    return;
  }
  lastTickNs_ = clock_.nsecsElapsed();
  if (onTick && !inTick_) {
    // No tick inside a tick: an error box the handler opens runs the event loop.
    inTick_ = true;
    RunGuarded(onTick);
    inTick_ = false;
  }
  schedule();
}

int AnimationInterval(int velocity) { return velocity > 0 ? 1000 / velocity : 0; }

int AnimationFramesPerSecond(int velocity) { return velocity > 0 ? velocity : 10; }

}  // namespace zil::ui
