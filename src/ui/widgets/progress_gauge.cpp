/*
 * Keeps a progress value clamped to a range and draws it as a black bar on white with the whole
 * percentage centred. setRange re-clamps through setProgress, which repaints only when the integer
 * percentage changes. The text is drawn twice: in black across the whole inner area, then in white
 * clipped to the bar.
 */
#include "ui/widgets/progress_gauge.h"

#include <QPainter>
#include <algorithm>

namespace zil::ui {

ProgressGauge::ProgressGauge(QWidget* parent) : QWidget(parent) {}

void ProgressGauge::setRange(int min, int max) {
  min_ = min;
  max_ = std::max(min, max);
  setProgress(progress_);
}

void ProgressGauge::setProgress(int progress) {
  const int before = percentDone();
  progress_ = std::clamp(progress, min_, max_);
  if (percentDone() != before && isVisible()) repaint();
}

int ProgressGauge::percentDone() const {
  // Widened so that max - min cannot overflow an int; for example, progress 50 in 0..200 gives 50
  // * 100 / 200 = 25.
  const long long span = static_cast<long long>(max_) - min_;
  if (span <= 0) return 0;
  return static_cast<int>((static_cast<long long>(progress_) - min_) * 100 / span);
}

void ProgressGauge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect area = rect().adjusted(1, 1, -1, -1);
  p.setPen(Qt::black);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  const QRect bar(area.left(), area.top(), area.width() * percentDone() / 100, area.height());
  p.fillRect(area, Qt::white);
  p.fillRect(bar, Qt::black);
  // The text in black over the white part and in white over the bar.
  const QString text = QStringLiteral("%1%").arg(percentDone());
  p.setFont(font());
  p.setClipRect(area);
  p.drawText(area, Qt::AlignCenter, text);
  p.setClipRect(bar);
  p.setPen(Qt::white);
  p.drawText(area, Qt::AlignCenter, text);
}

}  // namespace zil::ui
