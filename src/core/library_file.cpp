#include "core/library_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text_util.h"

namespace zil {

namespace {

constexpr std::string_view kLibraryTitle = "#ILIB v1.0-ZORVEK Entertainment inc.";
constexpr std::string_view kIndexTitle = "#INDX v1.0-ZORVEK Entertainment inc.";
static_assert(kLibraryTitle.size() == 36 && kIndexTitle.size() == 36);
constexpr std::size_t kTitleBytes = 36;
constexpr std::size_t kCountOffset = 44;
constexpr std::size_t kImageHeaderBytes = 8;
constexpr int kProgressEvery = 100;
// Reads go in blocks small enough to stay in the processor's cache while their bytes are
// copied out into the pixel buffers, yet large enough to keep system calls rare.
constexpr std::size_t kChunkBytes = std::size_t{1} << 18;

std::int32_t ReadInt32(const std::uint8_t* p) {
  const std::uint32_t value =
      std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
  return static_cast<std::int32_t>(value);
}

std::int16_t ReadInt16(const std::uint8_t* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

void PutInt32(std::uint8_t* p, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

void PutInt16(std::uint8_t* p, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  p[0] = static_cast<std::uint8_t>(bits);
  p[1] = static_cast<std::uint8_t>(bits >> 8);
}

std::string ErrorText(int error) { return std::strerror(error); }

// ---------------------------------------------------------------------------------------
// Reading

// Hands out the bytes of a library file in order, either from memory or from a descriptor
// read in large blocks. `Size()` is the file's length as far as it is known up front, so
// that sizes announced by the file can be checked before anything is allocated for them.
class ByteSource {
 public:
  explicit ByteSource(std::span<const std::uint8_t> bytes)
      : cur_(bytes.data()), end_(bytes.data() + bytes.size()), size_(bytes.size()) {}
  ByteSource(int fd, std::uint64_t size)
      : fd_(fd),
        capacity_(static_cast<std::size_t>(std::clamp<std::uint64_t>(size, 4096, kChunkBytes))),
        buffer_(new std::uint8_t[capacity_]),
        size_(size) {
    cur_ = end_ = buffer_.get();
  }

  std::uint64_t Size() const { return size_; }
  std::uint64_t Position() const { return position_; }
  std::uint64_t Left() const { return position_ < size_ ? size_ - position_ : 0; }
  int Error() const { return error_; }

  // Copies up to `count` bytes into `target`; returns how many it copied (fewer at the end
  // of the data or on a read error, see Error()).
  std::size_t Take(void* target, std::size_t count) {
    auto* out = static_cast<std::uint8_t*>(target);
    std::size_t done = 0;
    while (done < count) {
      if (cur_ == end_) {
        if (fd_ < 0) break;
        const std::size_t want = count - done;
        if (want >= capacity_) {
          // A large block goes straight into its destination, not through the buffer.
          const std::size_t got = ReadSome(out + done, want);
          if (got == 0) break;
          done += got;
          continue;
        }
        if (!Refill()) break;
      }
      const std::size_t step = std::min(count - done, static_cast<std::size_t>(end_ - cur_));
      std::memcpy(out + done, cur_, step);
      cur_ += step;
      done += step;
    }
    position_ += done;
    return done;
  }

 private:
  std::size_t ReadSome(std::uint8_t* target, std::size_t count) {
    for (;;) {
      const ssize_t got = ::read(fd_, target, count);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno == EINTR) continue;
      error_ = errno;
      return 0;
    }
  }

  bool Refill() {
    const std::size_t got = ReadSome(buffer_.get(), capacity_);
    cur_ = buffer_.get();
    end_ = cur_ + got;
    return got > 0;
  }

  int fd_ = -1;
  std::size_t capacity_ = 0;
  std::unique_ptr<std::uint8_t[]> buffer_;
  const std::uint8_t* cur_ = nullptr;
  const std::uint8_t* end_ = nullptr;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
  int error_ = 0;
};

// Calls ProgressEnd() when it goes out of scope after a ProgressBegin(), so no gauge is
// left showing whatever way the load ends.
class ProgressScope {
 public:
  explicit ProgressScope(ProgressHooks* hooks) : hooks_(hooks) {}
  ~ProgressScope() {
    if (begun_) hooks_->ProgressEnd();
  }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

  void Begin(int min, int max) {
    if (hooks_ == nullptr) return;
    hooks_->ProgressBegin(min, max);
    begun_ = true;
  }
  void Step(int delta) {
    if (hooks_ == nullptr) return;
    hooks_->ProgressStep(delta);
    hooks_->ProcessPendingEvents();
  }

 private:
  ProgressHooks* hooks_;
  bool begun_ = false;
};

bool ShortRead(const ByteSource& source, std::string& reason, const std::string& where) {
  if (source.Error() != 0)
    reason = "read error inside " + where + ": " + ErrorText(source.Error());
  else
    reason = "file ends inside " + where;
  return false;
}

bool LoadFromSource(ByteSource& source, ImageLibrary& doc, ProgressHooks* progress, std::string& reason) {
  std::uint8_t header[kLibraryHeaderBytes];
  const std::size_t got = source.Take(header, sizeof header);
  if (got == 0 && source.Error() == 0) {
    reason = "the file is empty";
    return false;
  }
  if (std::memcmp(header, kLibraryTitle.data(), std::min(got, kTitleBytes)) != 0) {
    reason = "not an image library (wrong title)";
    return false;
  }
  if (got < sizeof header) return ShortRead(source, reason, "the header");

  ImageLibrary fresh;
  if (source.Take(fresh.Palette.data(), kPaletteBytes) < kPaletteBytes) return ShortRead(source, reason, "the palette");

  // A count below 0 only comes from a damaged file; it loads as an empty library.
  const int count = std::max<std::int32_t>(ReadInt32(header + kCountOffset), 0);
  ProgressScope scope(progress);
  scope.Begin(0, count - 1);

  // Every image takes at least its 8 header bytes, so the file's length bounds the count.
  fresh.Reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, source.Left() / kImageHeaderBytes)));

  for (int i = 0; i < count; ++i) {
    auto name = [i] { return "image " + std::to_string(i); };
    std::uint8_t imageHeader[kImageHeaderBytes];
    if (source.Take(imageHeader, sizeof imageHeader) < sizeof imageHeader)
      return ShortRead(source, reason, "the header of " + name());
    ImageEntry entry;
    entry.Width = ReadInt16(imageHeader);
    entry.Height = ReadInt16(imageHeader + 2);
    entry.PX = ReadInt16(imageHeader + 4);
    entry.PY = ReadInt16(imageHeader + 6);
    if (entry.Width < 0 || entry.Height < 0) {
      reason = name() + (entry.Width < 0 ? " has a negative width" : " has a negative height");
      return false;
    }
    const std::size_t stored = static_cast<std::size_t>(entry.Width) * static_cast<std::size_t>(entry.Height);
    if (stored > source.Left()) {
      reason = "file ends inside " + name();
      return false;
    }
    // Bytes of a row past a width that is not a multiple of 4 are not part of the picture;
    // they are zero, and the file's bytes go to the start of the buffer as they are.
    try {
      entry.Pixels.resize(entry.PixelSize());
    } catch (const std::bad_alloc&) {
      reason = "not enough memory for " + name() + " (" + std::to_string(entry.Width) + " x " +
               std::to_string(entry.Height) + ")";
      return false;
    }
    if (source.Take(entry.Pixels.data(), stored) < stored) return ShortRead(source, reason, name());
    std::fill(entry.Pixels.begin() + static_cast<std::ptrdiff_t>(stored), entry.Pixels.end(), std::uint8_t{0});
    fresh.Append(std::move(entry));
    if (i % kProgressEvery == 0) scope.Step(kProgressEvery);
  }

  fresh.Saved = doc.Saved;
  doc = std::move(fresh);
  reason.clear();
  return true;
}

// A file may really hold more images than memory can: running out of it refuses the load
// like damage does, and the document, built up apart until the end, stays as it was.
bool LoadWithinMemory(ByteSource& source, ImageLibrary& doc, ProgressHooks* progress, std::string& reason) {
  try {
    return LoadFromSource(source, doc, progress, reason);
  } catch (const std::bad_alloc&) {
    reason = "not enough memory for the images of this library";
    return false;
  }
}

// ---------------------------------------------------------------------------------------
// Writing

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name beside `path` for a temporary or backup file; the tag keeps the kinds apart.
std::string SiblingName(const std::string& path, std::string_view tag) {
  static std::atomic<unsigned> counter{0};
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  return folder + "." + NameOf(path) + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
         std::string(tag);
}

// Repeats a file-system call for as long as a signal interrupts it.
template <typename Call>
int Retrying(Call&& call) {
  int error;
  do error = call();
  while (error == EINTR);
  return error;
}

// How often a fresh name is tried when one is taken.
constexpr int kNameAttempts = 100;

// One output file of a save: written to a temporary file beside the target, then renamed
// over the target, with the target's previous file kept under a backup name until the
// whole save has succeeded, so it can be put back.
struct Target {
  std::string path;
  std::string temp;    // non-empty while the temporary file exists
  std::string backup;  // non-empty while a backup of the previous file exists
  bool existed = false;
  bool backupIsLink = false;  // backup is a second link to the file still at `path`
  bool replaced = false;      // the temporary file has been renamed over `path`
  mode_t mode = 0;
  dev_t device = 0;
  ino_t inode = 0;
};

class Saver {
 public:
  Saver(FileSystem& fs, std::string& reason) : fs_(fs), reason_(reason) {}

  bool Fail(const std::string& what, const std::string& path, int error) {
    if (reason_.empty()) reason_ = what + " " + path + ": " + ErrorText(error);
    return false;
  }

  bool Inspect(Target& target) {
    struct stat info {};
    const int error = fs_.Stat(target.path, info);
    if (error == ENOENT) return true;
    if (error != 0) return Fail("cannot examine", target.path, error);
    if (S_ISDIR(info.st_mode)) return Fail("cannot replace", target.path, EISDIR);
    target.existed = true;
    target.mode = info.st_mode & 07777;
    target.device = info.st_dev;
    target.inode = info.st_ino;
    return true;
  }

  bool CreateTemp(Target& target, int& fd) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      const std::string name = SiblingName(target.path, ".tmp");
      const int error = Retrying([&] { return fs_.Open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666, fd); });
      if (error == EEXIST) continue;
      if (error != 0) return Fail("cannot create", target.path, error);
      target.temp = name;
      return true;
    }
    return Fail("cannot create", target.path, EEXIST);
  }

  bool WriteAll(const Target& target, int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
      std::size_t written = 0;
      const int error = fs_.Write(fd, data, size, written);
      if (error == EINTR) continue;
      if (error != 0) return Fail("cannot write", target.path, error);
      // A write that takes nothing would loop forever; treat it as a full disk.
      if (written == 0 || written > size) return Fail("cannot write", target.path, ENOSPC);
      data += written;
      size -= written;
    }
    return true;
  }

  // Writes all bytes of `pieces`, which it may change on the way.
  bool WritePieces(const Target& target, int fd, struct iovec* pieces, std::size_t count) {
    std::size_t next = 0;
    while (next < count) {
      if (pieces[next].iov_len == 0) {
        ++next;
        continue;
      }
      const int batch = static_cast<int>(std::min<std::size_t>(count - next, kMaxWritePieces));
      std::size_t written = 0;
      const int error = fs_.Writev(fd, pieces + next, batch, written);
      if (error == EINTR) continue;
      if (error != 0) return Fail("cannot write", target.path, error);
      if (written == 0) return Fail("cannot write", target.path, ENOSPC);
      // Step over the pieces that went out; a piece that went out in part is cut at the front.
      for (; next < count && written >= pieces[next].iov_len; ++next) written -= pieces[next].iov_len;
      if (written > 0) {
        if (next == count) return Fail("cannot write", target.path, EIO);
        pieces[next].iov_base = static_cast<std::uint8_t*>(pieces[next].iov_base) + written;
        pieces[next].iov_len -= written;
      }
    }
    return true;
  }

  // Flushes and closes a finished temporary file; closes it in any case.
  bool Finish(const Target& target, int fd, bool ok) {
    if (ok && target.existed) {
      // Keeping the previous file's permission bits is a courtesy; the save does not depend on it.
      (void)fs_.Fchmod(fd, target.mode);
    }
    if (ok) {
      const int error = Retrying([&] { return fs_.Fsync(fd); });
      if (error != 0) ok = Fail("cannot flush", target.path, error);
    }
    // close() releases the descriptor even when it reports an error, so it is never retried.
    const int error = fs_.Close(fd);
    if (ok && error != 0) ok = Fail("cannot write", target.path, error);
    return ok;
  }

  // Keeps the file now at target.path reachable under a backup name.
  bool Backup(Target& target) {
    if (!target.existed) return true;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      const std::string name = SiblingName(target.path, ".bak");
      int error = Retrying([&] { return fs_.Link(target.path, name); });
      if (error == EEXIST) continue;
      if (error == 0) {
        target.backup = name;
        target.backupIsLink = true;
        return true;
      }
      if (error != EPERM && error != EXDEV && error != EMLINK && error != ENOSYS && error != EOPNOTSUPP)
        return Fail("cannot keep a backup of", target.path, error);
      // No hard links here: move the previous file aside instead; it goes back on failure.
      error = Retrying([&] { return fs_.Rename(target.path, name); });
      if (error != 0) return Fail("cannot keep a backup of", target.path, error);
      target.backup = name;
      target.backupIsLink = false;
      return true;
    }
    return Fail("cannot keep a backup of", target.path, EEXIST);
  }

  bool Replace(Target& target) {
    const int error = Retrying([&] { return fs_.Rename(target.temp, target.path); });
    if (error != 0) return Fail("cannot replace", target.path, error);
    target.temp.clear();
    target.replaced = true;
    return true;
  }

  // Puts the previous file back (or removes the new one when there was none) and removes
  // the temporary file. Returns false when the previous state could not be restored.
  bool Restore(Target& target) {
    bool ok = true;
    if (!target.temp.empty()) {
      (void)fs_.Unlink(target.temp);
      target.temp.clear();
    }
    if (!target.backup.empty()) {
      if (target.backupIsLink && !target.replaced) {
        // The previous file never left its place; the second link is all there is to remove.
        (void)fs_.Unlink(target.backup);
      } else if (Retrying([&] { return fs_.Rename(target.backup, target.path); }) != 0) {
        ok = false;
      }
      if (ok) target.backup.clear();
    } else if (target.replaced && !target.existed) {
      if (fs_.Unlink(target.path) != 0) ok = false;
    }
    target.replaced = false;
    return ok;
  }

  void DropBackup(Target& target) {
    // The save has succeeded; a backup that cannot be removed is only a stray file.
    if (!target.backup.empty()) (void)fs_.Unlink(target.backup);
    target.backup.clear();
  }

  // Makes the renames in `folder` durable.
  bool SyncFolder(const std::string& folder, const std::string& path) {
    int fd = -1;
    int error = Retrying([&] { return fs_.Open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0, fd); });
    if (error != 0) return Fail("cannot flush the folder of", path, error);
    error = Retrying([&] { return fs_.Fsync(fd); });
    // Some file systems cannot flush a folder at all; they report EINVAL.
    const bool ok = error == 0 || error == EINVAL;
    if (!ok) Fail("cannot flush the folder of", path, error);
    (void)fs_.Close(fd);
    return ok;
  }

  FileSystem& fs_;
  std::string& reason_;
};

// Sends the library file out in few writev() calls: pixel bytes go straight from the
// entries' own buffers, and only the small headers are copied, into a side buffer.
class GatherWriter {
 public:
  GatherWriter(Saver& saver, const Target& target, int fd)
      : saver_(saver), target_(target), fd_(fd), copies_(new std::uint8_t[kCopyBytes]) {
    pieces_.reserve(kMaxWritePieces);
  }

  // `data` must stay valid until the next Flush().
  bool Put(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return true;  // an empty pixel buffer may have no storage at all
    if (pieces_.size() == static_cast<std::size_t>(kMaxWritePieces) && !Flush()) return false;
    pieces_.push_back({const_cast<std::uint8_t*>(data), size});
    return true;
  }

  // For a small piece that does not outlive the call.
  bool PutCopy(const std::uint8_t* data, std::size_t size) {
    if ((size > kCopyBytes - copied_ || pieces_.size() == static_cast<std::size_t>(kMaxWritePieces)) && !Flush())
      return false;
    std::memcpy(copies_.get() + copied_, data, size);
    pieces_.push_back({copies_.get() + copied_, size});
    copied_ += size;
    return true;
  }

  bool Flush() {
    const bool ok = saver_.WritePieces(target_, fd_, pieces_.data(), pieces_.size());
    pieces_.clear();
    copied_ = 0;
    return ok;
  }

 private:
  static constexpr std::size_t kCopyBytes = 16 * 1024;
  Saver& saver_;
  const Target& target_;
  int fd_;
  std::vector<struct iovec> pieces_;
  std::unique_ptr<std::uint8_t[]> copies_;
  std::size_t copied_ = 0;
};

// Checks that every entry can be written as it claims and computes the index offsets.
bool PlanSave(const ImageLibrary& doc, std::vector<std::uint8_t>& index, std::string& reason) {
  const int count = doc.Count();
  index.assign(kIndexHeaderBytes + 4 * static_cast<std::size_t>(count), 0);
  std::memcpy(index.data(), kIndexTitle.data(), kTitleBytes);
  PutInt32(index.data() + kCountOffset, count);
  std::uint64_t offset = kFirstImageOffset;
  for (int i = 0; i < count; ++i) {
    const ImageEntry& entry = doc.At(i);
    if (entry.Width < 0 || entry.Height < 0) {
      reason = "image " + std::to_string(i) + (entry.Width < 0 ? " has a negative width" : " has a negative height");
      return false;
    }
    const std::size_t stored = static_cast<std::size_t>(entry.Width) * static_cast<std::size_t>(entry.Height);
    if (entry.Pixels.size() < stored) {
      reason = "image " + std::to_string(i) + " holds fewer pixel bytes than its width and height need";
      return false;
    }
    // The index stores each image's position as a 32-bit signed number.
    if (offset > static_cast<std::uint64_t>(INT32_MAX)) {
      reason = "library too large for its index file (image " + std::to_string(i) + " starts past 2 GiB)";
      return false;
    }
    PutInt32(index.data() + kIndexHeaderBytes + 4 * static_cast<std::size_t>(i), static_cast<std::int32_t>(offset));
    offset += kImageHeaderBytes + stored;
  }
  return true;
}

bool WriteLibraryBody(Saver& saver, const Target& target, int fd, const ImageLibrary& doc) {
  GatherWriter writer(saver, target, fd);
  std::uint8_t header[kLibraryHeaderBytes] = {};
  std::memcpy(header, kLibraryTitle.data(), kTitleBytes);
  PutInt32(header + kCountOffset, doc.Count());
  PutInt32(header + kCountOffset + 4, 256);
  PutInt32(header + kCountOffset + 8, static_cast<std::int32_t>(kPaletteBytes));
  if (!writer.PutCopy(header, sizeof header) || !writer.Put(doc.Palette.data(), kPaletteBytes)) return false;
  for (int i = 0; i < doc.Count(); ++i) {
    const ImageEntry& entry = doc.At(i);
    std::uint8_t imageHeader[kImageHeaderBytes];
    PutInt16(imageHeader, entry.Width);
    PutInt16(imageHeader + 2, entry.Height);
    PutInt16(imageHeader + 4, entry.PX);
    PutInt16(imageHeader + 6, entry.PY);
    const std::size_t stored = static_cast<std::size_t>(entry.Width) * static_cast<std::size_t>(entry.Height);
    if (!writer.PutCopy(imageHeader, sizeof imageHeader) || !writer.Put(entry.Pixels.data(), stored)) return false;
  }
  return writer.Flush();
}

bool SameFile(const Target& a, const Target& b) {
  return a.path == b.path || (a.existed && b.existed && a.device == b.device && a.inode == b.inode);
}

}  // namespace

std::string IndexFilePath(const std::string& libraryPath) {
  return FolderPart(libraryPath) + BareFileName(libraryPath) + ".ZIX";
}

bool LoadLibraryBytes(std::span<const std::uint8_t> bytes, ImageLibrary& doc, ProgressHooks* progress,
                      std::string& reason) {
  ByteSource source(bytes);
  return LoadWithinMemory(source, doc, progress, reason);
}

bool LoadLibrary(const std::string& path, ImageLibrary& doc, ProgressHooks* progress, std::string& reason) {
  int fd;
  // Non-blocking, so that a named pipe given as the path cannot hang the open.
  do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    reason = "cannot open " + path + ": " + ErrorText(errno);
    return false;
  }
  struct stat info {};
  bool ok = false;
  if (::fstat(fd, &info) != 0) {
    reason = "cannot examine " + path + ": " + ErrorText(errno);
  } else if (!S_ISREG(info.st_mode)) {
    reason = "not a regular file";
  } else {
    ByteSource source(fd, static_cast<std::uint64_t>(info.st_size));
    ok = LoadWithinMemory(source, doc, progress, reason);
  }
  ::close(fd);
  return ok;
}

bool SaveLibrary(const std::string& path, const ImageLibrary& doc, std::string& reason) {
  return SaveLibrary(path, doc, reason, DefaultFileSystem());
}

bool SaveLibrary(const std::string& path, const ImageLibrary& doc, std::string& reason, FileSystem& fs) {
  reason.clear();
  std::vector<std::uint8_t> index;
  if (!PlanSave(doc, index, reason)) return false;

  Target library;
  library.path = path;
  Target indexFile;
  indexFile.path = IndexFilePath(path);
  if (NameOf(path).empty()) {
    reason = "no file name in " + path;
    return false;
  }

  Saver saver(fs, reason);
  if (library.path != indexFile.path && (!saver.Inspect(library) || !saver.Inspect(indexFile))) return false;
  if (SameFile(library, indexFile)) {
    reason = "the library file cannot have the index file's name " + indexFile.path;
    return false;
  }
  // A library file the user may not write to is not replaced behind their back.
  if (library.existed) {
    const int error = fs.Access(library.path, W_OK);
    if (error != 0) return saver.Fail("cannot write", library.path, error);
  }

  auto writeTemp = [&](Target& target, auto&& body) {
    int fd = -1;
    if (!saver.CreateTemp(target, fd)) return false;
    const bool written = body(target, fd);
    return saver.Finish(target, fd, written);
  };
  const bool ok = writeTemp(library, [&](const Target& t, int fd) { return WriteLibraryBody(saver, t, fd, doc); }) &&
                  writeTemp(indexFile, [&](const Target& t,
                                           int fd) { return saver.WriteAll(t, fd, index.data(), index.size()); }) &&
                  saver.Backup(library) && saver.Backup(indexFile) && saver.Replace(library) &&
                  saver.Replace(indexFile) && saver.SyncFolder(FolderOf(path), path);

  if (!ok) {
    const bool libraryBack = saver.Restore(library);
    const bool indexBack = saver.Restore(indexFile);
    if (!indexBack || !libraryBack) reason += " (and the previous files could not all be put back)";
    return false;
  }
  saver.DropBackup(library);
  saver.DropBackup(indexFile);
  return true;
}

}  // namespace zil
