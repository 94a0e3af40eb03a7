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

// Calls ProgressEnd() when it goes out of scope after a ProgressBegin(), so no gauge is
// left showing whatever way the work ends.
class ProgressScope {
 public:
  explicit ProgressScope(ProgressHooks* hooks) : hooks_(hooks) {}
  ~ProgressScope() {
    if (begun_) hooks_->ProgressEnd();
  }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

  void Begin(int min, int max) {
    if (hooks_ == nullptr) return;
    hooks_->ProgressBegin(min, max);
    begun_ = true;
  }
  void Step(int delta) {
    if (hooks_ == nullptr) return;
    hooks_->ProgressStep(delta);
  }

 private:
  ProgressHooks* hooks_;
  bool begun_ = false;
};

}  // namespace zil
