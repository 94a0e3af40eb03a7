#pragma once
// Writing files so that each is replaced completely or not at all. Every file the core
// writes goes through here: the library and its index, bitmaps, PNG files and exports.
//
// The new contents go to a temporary file in the target's own folder: an unnamed one
// (O_TMPFILE) that only gets a name once it is complete, where the file system offers it
// and the process can reach its list of open files (/proc/self/fd) to name it by; else a
// hidden file named ".NAME.PID.XXXXXXXX.tmp" (see temporary_names.h). Each is flushed to disk before any is
// renamed over its target, and the files a save replaces are kept under backup names
// (".NAME.PID.XXXXXXXX.bak") until all of them are in place, so a failure part way puts
// every previous file back. A save killed part way can leave named temporaries and
// backups, whose names carry the pid of their process; the next save into that folder
// tidies those of processes that have gone: a temporary is removed, a backup too when its
// file is in place, and a backup whose file is missing (the save was killed after moving
// the previous file aside, where there are no hard links) is renamed back to it. The
// target's permission bits are kept, and its owner and group where the process may set
// them; a symbolic link is followed to its target and stays a link.
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>

#include <cstdint>
#include <span>
#include <string>

#include "core/file_access/file_system.h"
#include "core/support/error.h"

namespace zil {

class AtomicFile {
 public:
  // Follows symbolic links at `path` to the file they lead to, tidies that file's folder
  // of what killed saves left, and looks at what is there. Throws FileWriteError when
  // that is a folder or cannot be examined.
  // Whether the constructor first tidies the target's folder of what gone processes left
  // there. A writer of many files into one folder (an export, a library and its index)
  // tidies with the first file only: every tidying lists the whole folder.
  enum class Tidying { Folder, AlreadyDone };

  explicit AtomicFile(const std::string& path, FileSystem& fs = DefaultFileSystem(), Tidying tidying = Tidying::Folder);
  // Closes and removes a temporary file that was not put in place.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // The path as given, used in messages.
  const std::string& Path() const { return path_; }
  // The file that is really written: Path() with its symbolic links resolved.
  const std::string& Target() const { return target_; }
  bool Existed() const { return existed_; }
  // Whether both stand for one file on disk (one name, or two names of one file).
  bool SameFileAs(const AtomicFile& other) const;

  // Each of these throws FileWriteError "cannot write PATH: cause".
  // Creates the temporary file.
  void Create();
  // Both write every byte, and start each MiB or so on its way to the disk as soon as it
  // is written, so that the flush of Finish() has little left to wait for.
  void Write(const std::uint8_t* data, std::size_t size);
  // Writes all bytes of `pieces` (which it may change on the way) in few calls.
  void WritePieces(struct iovec* pieces, std::size_t count);
  // Gives the temporary file the target's owner and mode, flushes it, names it and closes it.
  void Finish();

  // Puts finished files in place of their targets together: all of them, or on failure
  // none (the previous files are put back). Throws FileWriteError.
  static void ReplaceTogether(std::span<AtomicFile* const> files);

 private:
  [[noreturn]] void Fail(int error) const;
  void ResolveLinks();
  void Inspect();
  void TidyFolder();
  bool CanNameUnnamedFiles();
  bool OpenUnnamed();
  void OpenNamed();
  void KeepOwnerAndMode();
  void NameUnnamed();
  void Backup();
  void Replace();
  bool Restore() noexcept;
  void DropBackup() noexcept;
  void SyncFolder();
  void Wrote(std::size_t count);

  FileSystem& fs_;
  std::string path_;
  std::string target_;
  std::string temp_;    // non-empty while a named temporary file exists
  std::string backup_;  // non-empty while a backup of the previous file exists
  int fd_ = -1;
  std::uint64_t written_ = 0;        // bytes written to the temporary file
  std::uint64_t writebackFrom_ = 0;  // where the bytes not yet on their way to the disk begin
  bool unnamed_ = false;
  bool existed_ = false;
  bool backupIsLink_ = false;  // the backup is a second name of the file still at target_
  bool replaced_ = false;      // the temporary file has been renamed over target_
  struct stat previous_ {};
};

// Writes `bytes` to `path` through one AtomicFile. Throws FileWriteError.
void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         FileSystem& fs = DefaultFileSystem());

}  // namespace zil
