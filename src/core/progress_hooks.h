#pragma once
// What long operations of the core report to whoever shows their progress.
// The image list window implements it with its gauge; the command line with a status line.

namespace zil {

class ProgressHooks {
 public:
  virtual ~ProgressHooks() = default;
  virtual void ProgressBegin(int min, int max) = 0;
  virtual void ProgressStep(int delta) = 0;
  virtual void ProgressEnd() = 0;
};

}  // namespace zil
