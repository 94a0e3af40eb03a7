/*
 * Takes, hands over and lets go of the lock file's descriptor. TryTake opens or creates the file,
 * takes an exclusive flock without waiting, and keeps it only while the locked descriptor is still
 * the file named by the path. Moving leaves -1 in the source, so exactly one object closes each
 * descriptor.
 */
#include "core/recovery/recovery_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "core/support/error.h"

namespace zil {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
  throw Error("cannot " + what + " " + path + ": " + std::strerror(error));
}

// Whether `fd` is still the file at `path`: a holder that removed the file before letting
// go leaves a lock on a file that no one else will ever look at.
bool StillAtPath(int fd, const std::string& path) {
  struct stat held {};
  struct stat named {};
  if (::fstat(fd, &held) != 0) Fail("examine", path, errno);
  if (::stat(path.c_str(), &named) != 0) {
    if (errno == ENOENT) return false;
    Fail("examine", path, errno);
  }
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

std::optional<RecoveryLock> RecoveryLock::TryTake(const std::string& path) {
  for (;;) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      if (errno == EINTR) continue;
      Fail("open the lock file", path, errno);
    }
    int result;
    do result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
      // Kept before close(), which may overwrite errno.
      const int error = errno;
      ::close(fd);
      if (error == EWOULDBLOCK) return std::nullopt;
      Fail("lock", path, error);
    }
    try {
      // A holder that unlinked the file between our open and our lock leaves us locking a file
      // nobody else sees; the loop then opens the path anew, possibly creating it.
      if (StillAtPath(fd, path)) return RecoveryLock(path, fd);
    } catch (...) {
      ::close(fd);
      throw;
    }
    ::close(fd);
  }
}

// Setting the source to -1 keeps its destructor from closing the descriptor this object now owns.
RecoveryLock::RecoveryLock(RecoveryLock&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

RecoveryLock& RecoveryLock::operator=(RecoveryLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

RecoveryLock::~RecoveryLock() {
  if (fd_ >= 0) ::close(fd_);
}

void RecoveryLock::WriteOwner(pid_t pid) {
  const std::string text = std::to_string(pid) + "\n";
  // Truncating first keeps a shorter pid from leaving old digits: "99\n" over "12345\n" would read
  // "99\n45\n".
  if (::ftruncate(fd_, 0) != 0) Fail("write", path_, errno);
  if (::pwrite(fd_, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) Fail("write", path_, errno);
}

void RecoveryLock::RemoveFile() {
  if (::unlink(path_.c_str()) != 0 && errno != ENOENT) Fail("remove", path_, errno);
}

}  // namespace zil
