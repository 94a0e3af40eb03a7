#pragma once
// A file system for tests of writing files: every call goes to the real file system,
// except that one chosen call can fail, and features can be taken away.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "core/file_access/file_system.h"

namespace zil::test_support {

// Passes every call to the real file system, except that call number `failAt` fails with
// `error`; it can also hand out writes in small pieces, interrupted now and then, pretend
// that the file system has no hard links or no unnamed temporary files, or that /proc is
// not there (and the process has no privilege to name an unnamed file without it).
class FaultyFileSystem : public FileSystem {
 public:
  int failAt = 0;
  int error = EIO;
  bool smallWrites = false;
  bool noHardLinks = false;
  bool noUnnamedFiles = false;
  bool noProc = false;
  // The process kills itself just before call number `dieAtCall` of the kind `dieAt`
  // ("write", "rename" ...), as a save killed part way.
  std::string dieAt;
  int dieAtCall = 1;
  int calls = 0;
  std::string failedCall;

  int Stat(const std::string& path, struct stat& info) override {
    const bool inProc = path.starts_with("/proc/");
    if (const int e = Check(inProc ? "look at /proc" : "stat")) return e;
    return inProc && noProc ? ENOENT : real_.Stat(path, info);
  }
  int Lstat(const std::string& path, struct stat& info) override {
    if (const int e = Check("lstat")) return e;
    return real_.Lstat(path, info);
  }
  int ReadLink(const std::string& path, std::string& target) override {
    if (const int e = Check("readlink")) return e;
    return real_.ReadLink(path, target);
  }
  int Access(const std::string& path, int mode) override {
    if (const int e = Check("access")) return e;
    return real_.Access(path, mode);
  }
  int Open(const std::string& path, int flags, mode_t mode, int& fd) override {
    if (const int e = Check("open")) return e;
    if (noUnnamedFiles && (flags & O_TMPFILE) == O_TMPFILE) return EOPNOTSUPP;
    const int result = real_.Open(path, flags, mode, fd);
    if (result == 0 && (flags & O_DIRECTORY) != 0) folders_.insert(fd);
    return result;
  }
  int Write(int fd, const void* data, std::size_t size, std::size_t& written) override {
    if (const int e = Check("write")) return e;
    if (smallWrites) {
      if (++writes_ % 3 == 0) return EINTR;
      size = std::min<std::size_t>(size, 777);
    }
    return real_.Write(fd, data, size, written);
  }
  int Writev(int fd, const struct iovec* pieces, int count, std::size_t& written) override {
    if (const int e = Check("write")) return e;
    if (!smallWrites) return real_.Writev(fd, pieces, count, written);
    if (++writes_ % 3 == 0) return EINTR;
    // Pass on at most 777 bytes, cutting the pieces where that limit falls.
    std::vector<struct iovec> some;
    std::size_t room = 777;
    for (int i = 0; i < count && room > 0; ++i) {
      some.push_back({pieces[i].iov_base, std::min(room, pieces[i].iov_len)});
      room -= some.back().iov_len;
    }
    return real_.Writev(fd, some.data(), static_cast<int>(some.size()), written);
  }
  int Fsync(int fd) override {
    if (const int e = Check(folders_.count(fd) != 0 ? "fsync folder" : "fsync")) return e;
    return real_.Fsync(fd);
  }
  int StartWriteback(int fd, std::uint64_t offset, std::uint64_t count) override {
    if (const int e = Check("start writeback")) return e;
    return real_.StartWriteback(fd, offset, count);
  }
  int Fchmod(int fd, mode_t mode) override {
    if (const int e = Check("fchmod")) return e;
    return real_.Fchmod(fd, mode);
  }
  int Fchown(int fd, uid_t owner, gid_t group) override {
    if (const int e = Check("fchown")) return e;
    return real_.Fchown(fd, owner, group);
  }
  int Close(int fd) override {
    const int e = Check(folders_.erase(fd) != 0 ? "close folder" : "close");
    const int closed = real_.Close(fd);  // close releases the descriptor even when it fails
    return e != 0 ? e : closed;
  }
  int Rename(const std::string& from, const std::string& to) override {
    if (const int e = Check("rename")) return e;
    return real_.Rename(from, to);
  }
  int RenameNoReplace(const std::string& from, const std::string& to) override {
    if (const int e = Check("rename")) return e;
    return real_.RenameNoReplace(from, to);
  }
  int Link(const std::string& existing, const std::string& newPath) override {
    if (const int e = Check("link")) return e;
    return noHardLinks ? EPERM : real_.Link(existing, newPath);
  }
  int LinkOpenFile(int fd, const std::string& newPath) override {
    if (const int e = Check("link")) return e;
    return noProc ? ENOENT : real_.LinkOpenFile(fd, newPath);
  }
  int Unlink(const std::string& path) override {
    if (const int e = Check("unlink")) return e;
    return real_.Unlink(path);
  }
  int ListFolder(const std::string& folder, std::vector<std::string>& names) override {
    if (const int e = Check("list folder")) return e;
    return real_.ListFolder(folder, names);
  }
  int ProbeProcess(pid_t pid) override {
    if (const int e = Check("probe process")) return e;
    return real_.ProbeProcess(pid);
  }

 private:
  int Check(const char* name) {
    if (name == dieAt && ++deathCount_ == dieAtCall) ::kill(::getpid(), SIGKILL);
    if (++calls != failAt) return 0;
    failedCall = name;
    return error;
  }
  FileSystem& real_ = DefaultFileSystem();
  int writes_ = 0;
  int deathCount_ = 0;
  std::set<int> folders_;
};

}  // namespace zil::test_support
