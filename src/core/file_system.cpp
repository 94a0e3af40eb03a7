/*
 * Provides the real FileSystem. Each override makes one POSIX call and turns its result into 0 or
 * an errno value, and DefaultFileSystem hands out one shared instance.
 */
#include "core/file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace zil {

namespace {

// Turns a call's 0 or -1 result into 0 or errno. When errno is still 0 after a failure, EIO is
// returned instead, so a failure is never reported as 0.
int ErrorOf(int result) { return result == 0 ? 0 : (errno != 0 ? errno : EIO); }

class PosixFileSystem final : public FileSystem {
 public:
  int Stat(const std::string& path, struct stat& info) override { return ErrorOf(::stat(path.c_str(), &info)); }
  int Access(const std::string& path, int mode) override { return ErrorOf(::access(path.c_str(), mode)); }
  // open gives a descriptor rather than 0 on success, so it tests fd >= 0 itself instead of going
  // through ErrorOf.
  int Open(const std::string& path, int flags, mode_t mode, int& fd) override {
    fd = ::open(path.c_str(), flags, mode);
    return fd >= 0 ? 0 : (errno != 0 ? errno : EIO);
  }
  int Write(int fd, const void* data, std::size_t size, std::size_t& written) override {
    // written is cleared first, so on failure the caller sees 0 bytes sent rather than a stale
    // count.
    written = 0;
    const ssize_t result = ::write(fd, data, size);
    if (result < 0) return errno != 0 ? errno : EIO;
    written = static_cast<std::size_t>(result);
    return 0;
  }
  int Writev(int fd, const struct iovec* pieces, int count, std::size_t& written) override {
    written = 0;
    const ssize_t result = ::writev(fd, pieces, count);
    if (result < 0) return errno != 0 ? errno : EIO;
    written = static_cast<std::size_t>(result);
    return 0;
  }
  int Fsync(int fd) override { return ErrorOf(::fsync(fd)); }
  int Fchmod(int fd, mode_t mode) override { return ErrorOf(::fchmod(fd, mode)); }
  int Close(int fd) override { return ErrorOf(::close(fd)); }
  int Rename(const std::string& from, const std::string& to) override {
    return ErrorOf(std::rename(from.c_str(), to.c_str()));
  }
  int Link(const std::string& existing, const std::string& newPath) override {
    return ErrorOf(::link(existing.c_str(), newPath.c_str()));
  }
  int Unlink(const std::string& path) override { return ErrorOf(::unlink(path.c_str())); }
};

}  // namespace

// A function-local static is built on the first call, with initialisation that is thread-safe
// since C++11, and lives until exit. Every caller gets the same object.
FileSystem& DefaultFileSystem() {
  static PosixFileSystem fileSystem;
  return fileSystem;
}

}  // namespace zil
