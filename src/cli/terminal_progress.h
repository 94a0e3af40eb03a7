#pragma once
// Progress of long work as one status line on stderr, shown only when stderr is a terminal.
#include <string>

#include "core/support/progress_hooks.h"

namespace zil::cli {

class TerminalProgress : public ProgressHooks {
 public:
  explicit TerminalProgress(std::string action);
  ~TerminalProgress() override;

  void ProgressBegin(int min, int max) override;
  void ProgressStep(int delta) override;
  void ProgressEnd() override;

 private:
  void Show();

  std::string action_;
  bool enabled_;
  bool shown_ = false;
  int min_ = 0;
  int max_ = 0;
  int position_ = 0;
  int lastPercent_ = -1;
};

}  // namespace zil::cli
