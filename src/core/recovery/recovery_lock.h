#pragma once
// The lock that marks an editor's recovery files as taken: a lock file held with flock()
// for as long as its holder lives. The system lets go of it when the process ends, however
// it ends, so a lock that can be taken means that its editor is gone.
#include <sys/types.h>

#include <optional>
#include <string>

namespace zil {

class RecoveryLock {
 public:
  // Takes the lock at `path` without waiting, creating the file when it is missing.
  // Returns nothing while another open lock holds it (in this process or another). Throws
  // Error when the file cannot be opened or locked for another reason.
  static std::optional<RecoveryLock> TryTake(const std::string& path);

  RecoveryLock(RecoveryLock&& other) noexcept;
  RecoveryLock& operator=(RecoveryLock&& other) noexcept;
  RecoveryLock(const RecoveryLock&) = delete;
  RecoveryLock& operator=(const RecoveryLock&) = delete;
  // Lets go of the lock; the file stays unless RemoveFile() was called.
  ~RecoveryLock();

  const std::string& Path() const { return path_; }
  // Writes `pid` into the file, for a person looking at the folder.
  void WriteOwner(pid_t pid);
  // Removes the file while the lock is still held: whoever opened it before waits on a
  // file that is gone, notices and opens the path anew.
  void RemoveFile();

 private:
  RecoveryLock(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::string path_;
  int fd_ = -1;
};

}  // namespace zil
