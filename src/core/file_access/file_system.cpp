/*
 * Maps the FileSystem interface onto the POSIX calls of the running process: each method wraps the
 * system call of its name and turns its result into 0 or an errno value, with no retries.
 * DefaultFileSystem hands out a single instance made on first use.
 */
#include "core/file_access/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>

namespace zil {

namespace {

// A failed call reports errno, or EIO should errno be 0, so a failure never reads as success.
int ErrorOf(int result) { return result == 0 ? 0 : (errno != 0 ? errno : EIO); }

class PosixFileSystem final : public FileSystem {
 public:
  int Stat(const std::string& path, struct stat& info) override { return ErrorOf(::stat(path.c_str(), &info)); }
  int Lstat(const std::string& path, struct stat& info) override { return ErrorOf(::lstat(path.c_str(), &info)); }
  int ReadLink(const std::string& path, std::string& target) override {
    // A link's text is at most PATH_MAX bytes on the platforms this runs on; one more
    // byte shows when it was cut.
    std::string buffer(4097, '\0');
    // readlink does not end the text with a null byte; the returned length is what resize keeps. A
    // length of 4097 fills the buffer, so the text may have been cut and ENAMETOOLONG is returned
    // instead.
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0) return errno != 0 ? errno : EIO;
    if (static_cast<std::size_t>(length) == buffer.size()) return ENAMETOOLONG;
    buffer.resize(static_cast<std::size_t>(length));
    target = std::move(buffer);
    return 0;
  }
  int Access(const std::string& path, int mode) override { return ErrorOf(::access(path.c_str(), mode)); }
  int Open(const std::string& path, int flags, mode_t mode, int& fd) override {
    fd = ::open(path.c_str(), flags, mode);
    return fd >= 0 ? 0 : (errno != 0 ? errno : EIO);
  }
  int Write(int fd, const void* data, std::size_t size, std::size_t& written) override {
    // Cleared first so that a failure leaves 0 in `written`.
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
  int StartWriteback([[maybe_unused]] int fd, [[maybe_unused]] std::uint64_t offset,
                     [[maybe_unused]] std::uint64_t count) override {
#if defined(__linux__)
    return ErrorOf(::sync_file_range(fd, static_cast<off_t>(offset), static_cast<off_t>(count), SYNC_FILE_RANGE_WRITE));
#else
    // Elsewhere this reports success without doing anything, and the later Fsync alone writes the
    // data out.
    return 0;
#endif
  }
  int Fchmod(int fd, mode_t mode) override { return ErrorOf(::fchmod(fd, mode)); }
  int Fchown(int fd, uid_t owner, gid_t group) override { return ErrorOf(::fchown(fd, owner, group)); }
  int Close(int fd) override { return ErrorOf(::close(fd)); }
  int Rename(const std::string& from, const std::string& to) override {
    // std::rename replaces an existing `to` in one step, as rename(2) does.
    return ErrorOf(std::rename(from.c_str(), to.c_str()));
  }
  int RenameNoReplace(const std::string& from, const std::string& to) override {
    return ErrorOf(::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE));
  }
  int Link(const std::string& existing, const std::string& newPath) override {
    return ErrorOf(::link(existing.c_str(), newPath.c_str()));
  }
  int LinkOpenFile(int fd, const std::string& newPath) override {
    // linkat with AT_EMPTY_PATH needs a privilege; the descriptor's entry under /proc
    // names the same unnamed file for everyone. Should that entry not be found, a
    // privileged process still gets there the direct way.
    const std::string self = std::string(kOwnOpenFiles) + "/" + std::to_string(fd);
    const int error = ErrorOf(::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, newPath.c_str(), AT_SYMLINK_FOLLOW));
    // Any result but ENOENT, success included, is final; only a missing entry under kOwnOpenFiles
    // leads to the direct way.
    if (error != ENOENT) return error;
    return ErrorOf(::linkat(fd, "", AT_FDCWD, newPath.c_str(), AT_EMPTY_PATH));
  }
  int Unlink(const std::string& path) override { return ErrorOf(::unlink(path.c_str())); }
  int ListFolder(const std::string& folder, std::vector<std::string>& names) override {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return errno != 0 ? errno : EIO;
    // Emptied only once the folder has opened, so a failure to open leaves `names` untouched,
    // while a failure part way leaves the names read so far.
    names.clear();
    for (;;) {
      // readdir returns null both at the end and on error and sets errno only for the error, so
      // errno is zeroed before each call; at the end this returns 0.
      errno = 0;
      const dirent* item = ::readdir(dir.get());
      if (item == nullptr) return errno;
      const std::string_view name = item->d_name;
      if (name != "." && name != "..") names.emplace_back(name);
    }
  }
  int ProbeProcess(pid_t pid) override { return ErrorOf(::kill(pid, 0)); }
};

}  // namespace

FileSystem& DefaultFileSystem() {
  // Initialized once, even when first calls come together, and never replaced, so every caller
  // shares one instance.
  static PosixFileSystem fileSystem;
  return fileSystem;
}

}  // namespace zil
