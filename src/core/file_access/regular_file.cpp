/*
 * Opens a file for reading and keeps the descriptor only when fstat shows a regular file,
 * recording errno otherwise; the destructor closes a kept descriptor.
 */
#include "core/file_access/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zil {

RegularFile::RegularFile(const std::string& path) {
  int fd;
  // An open interrupted by a signal is tried again.
  do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error_ = errno;
    return;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    error_ = errno;
  } else if (S_ISREG(info.st_mode)) {
    const int flags = ::fcntl(fd, F_GETFL);
    // O_NONBLOCK only guarded the open; it is cleared so reads wait as usual. Should fcntl fail,
    // the file is refused with its errno.
    if (flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) {
      fd_ = fd;
      size_ = static_cast<std::uint64_t>(info.st_size);
      return;
    }
    error_ = errno;
  }
  ::close(fd);
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::string RegularFile::Problem() const {
  if (IsOpen()) return {};
  return error_ != 0 ? std::strerror(error_) : "not a regular file";
}

long RegularFile::ReadSome(void* target, std::size_t count) const {
  for (;;) {
    const ssize_t got = ::read(fd_, target, count);
    if (got >= 0 || errno != EINTR) return static_cast<long>(got);
  }
}

}  // namespace zil
