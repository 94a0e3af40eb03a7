#pragma once
// A horizontal progress gauge: a black bar on white with the percentage done as text.
#include <QWidget>

namespace zil::ui {

class ProgressGauge : public QWidget {
  Q_OBJECT

 public:
  explicit ProgressGauge(QWidget* parent = nullptr);

  int progress() const { return progress_; }
  // An empty range (max below min) counts as the single value min.
  void setRange(int min, int max);
  // Kept within the range; repaints at once when the shown percentage changes,
  // since long operations do not let paint events run between their steps.
  void setProgress(int progress);
  // 0..100: how far the progress has gone from the minimum to the maximum.
  int percentDone() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int min_ = 0;
  int max_ = 100;
  int progress_ = 0;
};

}  // namespace zil::ui
