#pragma once
// Opening a file the user named (a library, a bitmap, a PNG file, a palette text) for
// reading. Only regular files are read: a folder, a device such as /dev/zero or a named
// pipe is refused at once, before a single byte is read, so none of them can make the
// editor wait on a writer or read without end.
#include <cstddef>
#include <cstdint>
#include <string>

namespace zil {

class RegularFile {
 public:
  // Opens `path` without waiting (a named pipe without a writer would block the open),
  // refuses it unless it is a regular file, then lets reads block as usual.
  explicit RegularFile(const std::string& path);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // When not open: the system's error code, or 0 when the file is not a regular file.
  int Error() const { return error_; }
  // When not open, why: the system's text for Error(), or "not a regular file".
  std::string Problem() const;

  int Descriptor() const { return fd_; }
  // The size when it was opened.
  std::uint64_t Size() const { return size_; }
  // read(2), repeated when a signal interrupts it: the bytes read (0 at the end), or -1
  // with errno set.
  long ReadSome(void* target, std::size_t count) const;

 private:
  int fd_ = -1;
  int error_ = 0;
  std::uint64_t size_ = 0;
};

}  // namespace zil
