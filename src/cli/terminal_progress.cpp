/*
 * Shows a percentage status line on stderr while ProgressHooks work runs, only when stderr is a
 * terminal. ProgressBegin sets the range. Each ProgressStep clamps the position and redraws when
 * the figure changes. ProgressEnd, also run by the destructor, erases a drawn line.
 */
#include "cli/terminal_progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace zil::cli {

TerminalProgress::TerminalProgress(std::string action)
    : action_(std::move(action)), enabled_(isatty(STDERR_FILENO) == 1) {}

TerminalProgress::~TerminalProgress() { ProgressEnd(); }

void TerminalProgress::ProgressBegin(int min, int max) {
  min_ = min;
  max_ = max;
  position_ = min;
  lastPercent_ = -1;
  Show();
}

void TerminalProgress::ProgressStep(int delta) {
  // Like a gauge: the position stays within its range.
  position_ = std::clamp(position_ + delta, std::min(min_, max_), std::max(min_, max_));
  Show();
}

void TerminalProgress::ProgressEnd() {
  if (shown_) std::fputs("\r\033[K", stderr);
  shown_ = false;
}

void TerminalProgress::Show() {
  if (!enabled_) return;
  const int span = max_ - min_;
  // For min 10, max 30 and position 15, 100 * 5 / 20 gives 25%. The product is taken in 64 bits,
  // and a zero or reversed span shows 100%.
  const int percent = span > 0 ? static_cast<int>(100LL * (position_ - min_) / span) : 100;
  if (percent == lastPercent_) return;  // redraw only when the figure changes
  lastPercent_ = percent;
  std::fprintf(stderr, "\r%s %3d%%", action_.c_str(), percent);
  std::fflush(stderr);
  shown_ = true;
}

}  // namespace zil::cli
