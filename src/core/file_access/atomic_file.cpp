#include "core/file_access/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

#include "core/file_access/file_path.h"
#include "core/file_access/temporary_names.h"

namespace zil {

namespace {

// How often a fresh name is tried when one is taken.
constexpr int kNameAttempts = 100;
// Links followed before giving up, as the system does (ELOOP).
constexpr int kMostLinks = 40;
// Written bytes are sent on to the disk in steps of at least this many, while the rest
// is still being written.
constexpr std::uint64_t kWritebackStep = std::uint64_t{1} << 20;

// Repeats a file-system call for as long as a signal interrupts it.
template <typename Call>
int Retrying(Call&& call) {
  int error;
  do error = call();
  while (error == EINTR);
  return error;
}

// A backup outlives its save only when the save was killed before it was done. With its
// file in place, the backup is a leftover copy of the previous file. Without it, the save
// was killed between moving the previous file aside and renaming the new one in, and the
// backup, the only copy left, goes back to its name.
void SettleStaleBackup(FileSystem& fs, const std::string& backup, const std::string& owner) {
  struct stat info {};
  const int error = fs.Lstat(owner, info);
  if (error != 0 && error != ENOENT) return;
  // A running process may save that file in the meantime; the old copy must not replace
  // its new one. Where the file system cannot refuse to replace, the file was missing a
  // moment ago and a plain rename is the best there is.
  int renamed = error == 0 ? EEXIST : Retrying([&] { return fs.RenameNoReplace(backup, owner); });
  if (renamed == EINVAL || renamed == ENOSYS) renamed = Retrying([&] { return fs.Rename(backup, owner); });
  if (renamed == EEXIST) (void)fs.Unlink(backup);
}

// Whether the kernel lacks O_TMPFILE (older kernels report EISDIR for it) or the file
// system does not offer it (EOPNOTSUPP, or EINVAL from some). A named temporary file
// then does the same work; a folder that really is unusable fails there with its cause.
bool UnnamedFilesUnsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

}  // namespace

AtomicFile::AtomicFile(const std::string& path, FileSystem& fs, Tidying tidying) : fs_(fs), path_(path), target_(path) {
  ResolveLinks();
  // Before the target is looked at: tidying may put a previous file back in its place.
  if (tidying == Tidying::Folder) TidyFolder();
  Inspect();
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) (void)fs_.Close(fd_);
  if (!temp_.empty()) (void)fs_.Unlink(temp_);
}

void AtomicFile::Fail(int error) const { throw FileWriteError("cannot write " + path_ + ": " + std::strerror(error)); }

// A save through a symbolic link replaces the file the link leads to, so the link stays
// a link; a relative link leads from the folder the link is in.
void AtomicFile::ResolveLinks() {
  for (int hops = 0;; ++hops) {
    struct stat info {};
    const int error = fs_.Lstat(target_, info);
    if (error == ENOENT) return;
    if (error != 0) Fail(error);
    if (!S_ISLNK(info.st_mode)) return;
    if (hops == kMostLinks) Fail(ELOOP);
    std::string text;
    if (const int e = fs_.ReadLink(target_, text)) Fail(e);
    target_ = JoinPath(FolderOf(target_), text);
  }
}

void AtomicFile::Inspect() {
  if (FileNameOf(target_).empty()) Fail(EISDIR);
  struct stat info {};
  const int error = fs_.Stat(target_, info);
  if (error == ENOENT) return;
  if (error != 0) Fail(error);
  if (S_ISDIR(info.st_mode)) Fail(EISDIR);
  existed_ = true;
  previous_ = info;
}

bool AtomicFile::SameFileAs(const AtomicFile& other) const {
  return target_ == other.target_ || (existed_ && other.existed_ && previous_.st_dev == other.previous_.st_dev &&
                                      previous_.st_ino == other.previous_.st_ino);
}

void AtomicFile::Create() {
  if (!CanNameUnnamedFiles() || !OpenUnnamed()) OpenNamed();
}

// Temporary and backup files of processes that still run are theirs; only those whose
// process has gone are touched. This is tidying: a folder that cannot be listed does not
// stop the save.
void AtomicFile::TidyFolder() {
  const std::string folder = FolderOf(target_);
  std::vector<std::string> names;
  if (fs_.ListFolder(folder, names) != 0) return;
  for (const std::string& name : names) {
    const std::optional<TemporaryNameParts> parts = ParseTemporaryName(name);
    if (!parts || parts->Pid == ::getpid() || fs_.ProbeProcess(parts->Pid) != ESRCH) continue;
    const std::string path = JoinPath(folder, name);
    if (parts->Kind == TemporaryKind::Backup)
      SettleStaleBackup(fs_, path, JoinPath(folder, parts->Owner));
    else
      (void)fs_.Unlink(path);
  }
}

// An unnamed file gets its name through the process's list of open files (see
// FileSystem::LinkOpenFile). Where that list cannot be reached, the file could be written
// in full and then not be named, so a named temporary file is used from the start.
bool AtomicFile::CanNameUnnamedFiles() {
  struct stat info {};
  return fs_.Stat(kOwnOpenFiles, info) == 0 && S_ISDIR(info.st_mode);
}

bool AtomicFile::OpenUnnamed() {
  const int error = Retrying([&] { return fs_.Open(FolderOf(target_), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666, fd_); });
  if (error == 0) {
    unnamed_ = true;
    return true;
  }
  fd_ = -1;
  if (UnnamedFilesUnsupported(error)) return false;
  Fail(error);
}

void AtomicFile::OpenNamed() {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = MakeTemporaryName(target_, TemporaryKind::Temporary);
    const int error = Retrying([&] { return fs_.Open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666, fd_); });
    if (error == EEXIST) continue;
    if (error != 0) {
      fd_ = -1;
      Fail(error);
    }
    temp_ = name;
    return;
  }
  Fail(EEXIST);
}

void AtomicFile::Write(const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    std::size_t written = 0;
    const int error = fs_.Write(fd_, data, size, written);
    if (error == EINTR) continue;
    if (error != 0) Fail(error);
    // A write that takes nothing would loop forever; treat it as a full disk.
    if (written == 0 || written > size) Fail(ENOSPC);
    data += written;
    size -= written;
    Wrote(written);
  }
}

// Writing to the disk starts while the program still writes the rest, instead of all of it
// in the flush at the end. Only a head start: its failure stops nothing, and Fsync reports
// a failed write-out again.
void AtomicFile::Wrote(std::size_t count) {
  written_ += count;
  if (written_ - writebackFrom_ < kWritebackStep) return;
  (void)fs_.StartWriteback(fd_, writebackFrom_, written_ - writebackFrom_);
  writebackFrom_ = written_;
}

void AtomicFile::WritePieces(struct iovec* pieces, std::size_t count) {
  std::size_t next = 0;
  while (next < count) {
    if (pieces[next].iov_len == 0) {
      ++next;
      continue;
    }
    const int batch = static_cast<int>(std::min<std::size_t>(count - next, kMaxWritePieces));
    std::size_t written = 0;
    const int error = fs_.Writev(fd_, pieces + next, batch, written);
    if (error == EINTR) continue;
    if (error != 0) Fail(error);
    if (written == 0) Fail(ENOSPC);
    Wrote(written);
    // Step over the pieces that went out; a piece that went out in part is cut at the front.
    for (; next < count && written >= pieces[next].iov_len; ++next) written -= pieces[next].iov_len;
    if (written > 0) {
      if (next == count) Fail(EIO);
      pieces[next].iov_base = static_cast<std::uint8_t*>(pieces[next].iov_base) + written;
      pieces[next].iov_len -= written;
    }
  }
}

void AtomicFile::Finish() {
  KeepOwnerAndMode();
  if (const int error = Retrying([&] { return fs_.Fsync(fd_); })) Fail(error);
  if (unnamed_) NameUnnamed();
  // close() releases the descriptor even when it reports an error, so it is never retried.
  const int error = fs_.Close(fd_);
  fd_ = -1;
  if (error != 0) Fail(error);
}

// The owner first: changing it clears the set-user-ID and set-group-ID bits, which the
// mode then puts back. Only the owner may give a file away, so a process that may not
// keeps at least the group where it is one of its own; EPERM leaves the rest as it is.
void AtomicFile::KeepOwnerAndMode() {
  if (!existed_) return;
  // A file that was the process's own already has the owner and group a new file gets.
  // Like the permission bits, the owner is a courtesy: a file system that refuses chown
  // (some network and user-space ones answer EACCES or EOPNOTSUPP) does not stop the save.
  if (previous_.st_uid != ::geteuid() || previous_.st_gid != ::getegid()) {
    if (fs_.Fchown(fd_, previous_.st_uid, previous_.st_gid) == EPERM)
      (void)fs_.Fchown(fd_, static_cast<uid_t>(-1), previous_.st_gid);
  }
  (void)fs_.Fchmod(fd_, previous_.st_mode & 07777);
}

// The complete unnamed file gets a temporary name beside its target, from which it is
// renamed into place like a named temporary file.
void AtomicFile::NameUnnamed() {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = MakeTemporaryName(target_, TemporaryKind::Temporary);
    const int error = Retrying([&] { return fs_.LinkOpenFile(fd_, name); });
    if (error == EEXIST) continue;
    if (error != 0) Fail(error);
    temp_ = name;
    return;
  }
  Fail(EEXIST);
}

// Keeps the file now at target_ reachable under a backup name.
void AtomicFile::Backup() {
  if (!existed_) return;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = MakeTemporaryName(target_, TemporaryKind::Backup);
    int error = Retrying([&] { return fs_.Link(target_, name); });
    if (error == EEXIST) continue;
    if (error == 0) {
      backup_ = name;
      backupIsLink_ = true;
      return;
    }
    if (error != EPERM && error != EXDEV && error != EMLINK && error != ENOSYS && error != EOPNOTSUPP) Fail(error);
    // No hard links here: move the previous file aside instead; it goes back on failure.
    error = Retrying([&] { return fs_.Rename(target_, name); });
    if (error != 0) Fail(error);
    backup_ = name;
    backupIsLink_ = false;
    return;
  }
  Fail(EEXIST);
}

void AtomicFile::Replace() {
  if (const int error = Retrying([&] { return fs_.Rename(temp_, target_); })) Fail(error);
  temp_.clear();
  replaced_ = true;
}

// Puts the previous file back (or removes the new one when there was none) and removes
// the temporary file. Returns false when the previous state could not be restored.
bool AtomicFile::Restore() noexcept {
  bool ok = true;
  if (!temp_.empty()) {
    (void)fs_.Unlink(temp_);
    temp_.clear();
  }
  if (!backup_.empty()) {
    if (backupIsLink_ && !replaced_) {
      // The previous file never left its place; the second name is all there is to remove.
      (void)fs_.Unlink(backup_);
    } else if (Retrying([&] { return fs_.Rename(backup_, target_); }) != 0) {
      ok = false;
    }
    if (ok) backup_.clear();
  } else if (replaced_ && !existed_) {
    if (fs_.Unlink(target_) != 0) ok = false;
  }
  replaced_ = false;
  return ok;
}

void AtomicFile::DropBackup() noexcept {
  // The save has succeeded; a backup that cannot be removed is only a stray file.
  if (!backup_.empty()) (void)fs_.Unlink(backup_);
  backup_.clear();
}

// Makes the renames in the target's folder durable.
void AtomicFile::SyncFolder() {
  int fd = -1;
  int error = Retrying([&] { return fs_.Open(FolderOf(target_), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0, fd); });
  if (error != 0) Fail(error);
  error = Retrying([&] { return fs_.Fsync(fd); });
  (void)fs_.Close(fd);
  // Some file systems cannot flush a folder at all; they report EINVAL.
  if (error != 0 && error != EINVAL) Fail(error);
}

void AtomicFile::ReplaceTogether(std::span<AtomicFile* const> files) {
  try {
    for (AtomicFile* file : files) file->Backup();
    for (AtomicFile* file : files) file->Replace();
    std::set<std::string> synced;
    for (AtomicFile* file : files)
      if (synced.insert(FolderOf(file->target_)).second) file->SyncFolder();
  } catch (const FileWriteError& error) {
    bool restored = true;
    for (auto file = files.rbegin(); file != files.rend(); ++file) restored = (*file)->Restore() && restored;
    if (!restored)
      throw FileWriteError(std::string(error.what()) + " (and the previous files could not all be put back)");
    throw;
  }
  for (AtomicFile* file : files) file->DropBackup();
}

void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, FileSystem& fs) {
  AtomicFile file(path, fs);
  file.Create();
  file.Write(bytes.data(), bytes.size());
  file.Finish();
  AtomicFile* const files[] = {&file};
  AtomicFile::ReplaceTogether(files);
}

}  // namespace zil
