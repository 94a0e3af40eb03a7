/*
 * Passes ProgressHooks calls on to the StatusPanel gauge; shown_ records whether the gauge is
 * open, so the panel gets one end per begin.
 */
#include "ui/library_window/gauge_progress.h"

#include "ui/library_window/status_panel.h"

namespace zil::ui {

GaugeProgress::~GaugeProgress() { ProgressEnd(); }

void GaugeProgress::ProgressBegin(int minimum, int maximum) {
  // A second begin first closes the open gauge, so begins never nest on the panel.
  ProgressEnd();
  panel_.ProgressBegin(minimum, maximum);
  shown_ = true;
}

void GaugeProgress::ProgressStep(int delta) {
  if (!shown_) return;
  panel_.ProgressStep(delta);
  panel_.paintGaugeNow();
}

void GaugeProgress::ProgressEnd() {
  if (shown_) panel_.ProgressEnd();
  shown_ = false;
}

}  // namespace zil::ui
