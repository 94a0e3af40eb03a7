#pragma once
// The few file-system calls that saving a library makes, behind one narrow interface,
// so tests can make any single call fail and check that nothing on disk was spoiled.
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>

#include <cstddef>
#include <string>

namespace zil {

// The most pieces one Writev may take (IOV_MAX of the platforms this runs on).
constexpr int kMaxWritePieces = 1024;

// Every call returns 0 on success or an errno value on failure; none of them retries
// on EINTR or loops over short writes: the caller does that.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual int Stat(const std::string& path, struct stat& info) = 0;
  // access(2): whether the caller may use the file in `mode` (R_OK, W_OK ...).
  virtual int Access(const std::string& path, int mode) = 0;
  // open(2) with `flags` and `mode`; `fd` receives the descriptor.
  virtual int Open(const std::string& path, int flags, mode_t mode, int& fd) = 0;
  // One write(2); `written` receives how many bytes went out (may be fewer than `size`).
  virtual int Write(int fd, const void* data, std::size_t size, std::size_t& written) = 0;
  // One writev(2) of `count` pieces (at most kMaxWritePieces); `written` as for Write.
  virtual int Writev(int fd, const struct iovec* pieces, int count, std::size_t& written) = 0;
  virtual int Fsync(int fd) = 0;
  virtual int Fchmod(int fd, mode_t mode) = 0;
  // The descriptor is released even when an error is returned.
  virtual int Close(int fd) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int Link(const std::string& existing, const std::string& newPath) = 0;
  virtual int Unlink(const std::string& path) = 0;
};

// The real file system of the process.
FileSystem& DefaultFileSystem();

}  // namespace zil
