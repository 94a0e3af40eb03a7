#pragma once
// The file-system calls that writing a file makes (see AtomicFile), behind one narrow
// interface, so tests can make any single call fail and check that nothing on disk was
// spoiled, or pretend the file system lacks a feature.
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zil {

// The most pieces one Writev may take (IOV_MAX of the platforms this runs on).
constexpr int kMaxWritePieces = 1024;

// The folder that lists the open files of the process, through which LinkOpenFile names
// an unnamed file.
inline constexpr const char* kOwnOpenFiles = "/proc/self/fd";

// Every call returns 0 on success or an errno value on failure; none of them retries
// on EINTR or loops over short writes: the caller does that.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual int Stat(const std::string& path, struct stat& info) = 0;
  // lstat(2): a symbolic link is described itself, not followed.
  virtual int Lstat(const std::string& path, struct stat& info) = 0;
  // readlink(2): `target` receives the text of the symbolic link at `path`.
  virtual int ReadLink(const std::string& path, std::string& target) = 0;
  // access(2): whether the caller may use the file in `mode` (R_OK, W_OK ...).
  virtual int Access(const std::string& path, int mode) = 0;
  // open(2) with `flags` and `mode`; `fd` receives the descriptor.
  virtual int Open(const std::string& path, int flags, mode_t mode, int& fd) = 0;
  // One write(2); `written` receives how many bytes went out (may be fewer than `size`).
  virtual int Write(int fd, const void* data, std::size_t size, std::size_t& written) = 0;
  // One writev(2) of `count` pieces (at most kMaxWritePieces); `written` as for Write.
  virtual int Writev(int fd, const struct iovec* pieces, int count, std::size_t& written) = 0;
  virtual int Fsync(int fd) = 0;
  // Starts writing bytes offset .. offset + count - 1 of `fd` out to the disk and returns
  // without waiting (sync_file_range with SYNC_FILE_RANGE_WRITE; nothing where the system
  // has no such call). Only a head start for the Fsync that follows, which reports any
  // failure of that writing again.
  virtual int StartWriteback(int fd, std::uint64_t offset, std::uint64_t count) = 0;
  virtual int Fchmod(int fd, mode_t mode) = 0;
  // fchown(2); (uid_t)-1 or (gid_t)-1 leave that part as it is.
  virtual int Fchown(int fd, uid_t owner, gid_t group) = 0;
  // The descriptor is released even when an error is returned.
  virtual int Close(int fd) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  // Like Rename, but EEXIST when `to` is there (renameat2 with RENAME_NOREPLACE); EINVAL
  // or ENOSYS where the file system or kernel cannot promise that.
  virtual int RenameNoReplace(const std::string& from, const std::string& to) = 0;
  virtual int Link(const std::string& existing, const std::string& newPath) = 0;
  // Gives the open file `fd` (made with O_TMPFILE, so it has no name yet) the name
  // `newPath`, through its entry in kOwnOpenFiles.
  virtual int LinkOpenFile(int fd, const std::string& newPath) = 0;
  virtual int Unlink(const std::string& path) = 0;
  // The names in `folder`, without "." and "..".
  virtual int ListFolder(const std::string& folder, std::vector<std::string>& names) = 0;
  // kill(pid, 0): 0 or EPERM while the process runs, ESRCH once it has gone.
  virtual int ProbeProcess(pid_t pid) = 0;
};

// The real file system of the process.
FileSystem& DefaultFileSystem();

}  // namespace zil
