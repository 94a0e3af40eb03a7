#pragma once
// GaugeProgress: a core operation run on the UI thread reports its progress on a list
// window's gauge, painted at once since the event loop waits for the operation. The
// gauge goes when the operation ends, also when it fails, and at the latest when this
// goes out of scope.
#include "core/support/progress_hooks.h"

namespace zil::ui {

class StatusPanel;

class GaugeProgress : public ProgressHooks {
 public:
  explicit GaugeProgress(StatusPanel& panel) : panel_(panel) {}
  ~GaugeProgress() override;
  GaugeProgress(const GaugeProgress&) = delete;
  GaugeProgress& operator=(const GaugeProgress&) = delete;

  void ProgressBegin(int minimum, int maximum) override;
  void ProgressStep(int delta) override;
  void ProgressEnd() override;

 private:
  StatusPanel& panel_;
  bool shown_ = false;
};

}  // namespace zil::ui
