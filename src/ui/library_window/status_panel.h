#pragma once
// StatusPanel: the bottom of a list window. It shows the first and last index of the
// frame range and, while long work runs, the progress gauge, growing by the gauge's
// height. It paints when the event loop does, as the worker's progress comes through
// it; work on the UI thread reports through a GaugeProgress over it instead.
#include <QWidget>

#include "core/support/progress_hooks.h"

class QLabel;

namespace zil::ui {

class ProgressGauge;

class StatusPanel : public QWidget, public ProgressHooks {
  Q_OBJECT

 public:
  explicit StatusPanel(QWidget* parent);

  void setFirstIndex(int index);
  void setLastIndex(int index);
  // A line under the indexes saying what goes on meanwhile (images edited in another
  // program); empty hides it.
  void setNote(const QString& text);

  void ProgressBegin(int minimum, int maximum) override;
  void ProgressStep(int delta) override;
  void ProgressEnd() override;
  // Paints the gauge now, without waiting for the event loop.
  void paintGaugeNow();

 private:
  QLabel* firstIndexLabel_ = nullptr;
  QLabel* lastIndexLabel_ = nullptr;
  QLabel* noteLabel_ = nullptr;
  ProgressGauge* gauge_ = nullptr;
};

}  // namespace zil::ui
