#include "core/formats/library/library_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "core/document/pixel_builder.h"
#include "core/document/pixel_slab.h"
#include "core/file_access/atomic_file.h"
#include "core/file_access/file_path.h"
#include "core/file_access/regular_file.h"

namespace zil {

namespace {

constexpr std::string_view kLibraryTitle = "#ILIB v1.0-ZORVEK Entertainment inc.";
constexpr std::string_view kIndexTitle = "#INDX v1.0-ZORVEK Entertainment inc.";
static_assert(kLibraryTitle.size() == 36 && kIndexTitle.size() == 36);
constexpr std::size_t kTitleBytes = 36;
constexpr std::size_t kCountOffset = 44;
constexpr std::size_t kImageHeaderBytes = 8;
constexpr int kProgressEvery = 100;
// The file is read in slabs of this size (or of one image, when that is larger): few
// system calls, and one image that outlives the rest keeps no more than this alive.
constexpr std::size_t kSlabBytes = std::size_t{8} << 20;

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

// Hands out the bytes of a library file in order, from memory or from a descriptor, read
// straight into slabs of a few MiB whose parts become the images' pixels: the pixel bytes
// are copied once, by the system's read, and each slab is one allocation for thousands of
// images. `Size()` is the file's length as far as it is known up front, so that sizes
// announced by the file can be checked before anything is allocated for them.
class SlabSource {
 public:
  explicit SlabSource(std::span<const std::uint8_t> bytes)
      : memory_(bytes.data()), memoryLeft_(bytes.size()), size_(bytes.size()) {}
  SlabSource(int fd, std::uint64_t size) : fd_(fd), size_(size) {}

  std::uint64_t Size() const { return size_; }
  std::uint64_t Left() const { return position_ < size_ ? size_ - position_ : 0; }
  int Error() const { return error_; }
  // The bytes at hand: after Ensure() failed, all there were.
  std::size_t Available() const { return static_cast<std::size_t>(end_ - cur_); }
  const std::uint8_t* Peek() const { return cur_; }
  // Steps over `count` bytes (ensured) that no image holds.
  void Consume(std::size_t count) {
    slab_.Retire(static_cast<std::size_t>(cur_ - slab_.data()), count);
    Skip(count);
  }

  // Makes the next `count` bytes readable at Peek() in one piece; false when the data ends
  // first (or a read fails, see Error()). Throws std::bad_alloc.
  bool Ensure(std::size_t count) {
    if (Available() >= count) return true;
    Refill(count);
    return Available() >= count;
  }

  // The next `count` bytes (ensured) as the pixels of an image, without a copy.
  SharedPixels Share(std::size_t count) {
    SharedPixels pixels = slab_.Share(static_cast<std::size_t>(cur_ - slab_.data()), count);
    Skip(count);
    return pixels;
  }

 private:
  void Skip(std::size_t count) {
    cur_ += count;
    position_ += count;
  }

  // A new slab holding what is left of the old one, then as much more as the file has,
  // up to a slab's size or `count` bytes, whichever is more.
  void Refill(std::size_t count) {
    const std::size_t kept = Available();
    const std::uint64_t wanted = std::max<std::uint64_t>(count, std::min<std::uint64_t>(kSlabBytes, Left()));
    if (wanted > SIZE_MAX) throw std::bad_alloc();
    PixelSlab slab(static_cast<std::size_t>(wanted));
    if (kept > 0) std::memcpy(slab.data(), cur_, kept);
    const std::size_t filled = kept + Read(slab.data() + kept, slab.capacity() - kept);
    slab.Retire(filled, slab.capacity() - filled);
    if (slab_.data() != nullptr) {
      const auto used = static_cast<std::size_t>(cur_ - slab_.data());
      slab_.Retire(used, slab_.capacity() - used);
    }
    slab_ = std::move(slab);
    cur_ = slab_.data();
    end_ = cur_ + filled;
  }

  std::size_t Read(std::uint8_t* target, std::size_t count) {
    if (fd_ < 0) {
      const std::size_t step = std::min(count, memoryLeft_);
      if (step > 0) std::memcpy(target, memory_, step);
      memory_ += step;
      memoryLeft_ -= step;
      return step;
    }
    std::size_t done = 0;
    while (done < count) {
      const ssize_t got = ::read(fd_, target + done, count - done);
      if (got > 0) {
        done += static_cast<std::size_t>(got);
      } else if (got == 0) {
        break;
      } else if (errno != EINTR) {
        error_ = errno;
        break;
      }
    }
    return done;
  }

  int fd_ = -1;
  const std::uint8_t* memory_ = nullptr;
  std::size_t memoryLeft_ = 0;
  PixelSlab slab_;
  const std::uint8_t* cur_ = nullptr;
  const std::uint8_t* end_ = nullptr;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
  int error_ = 0;
};

bool ShortRead(const SlabSource& source, std::string& reason, const std::string& where) {
  if (source.Error() != 0)
    reason = "read error inside " + where + ": " + ErrorText(source.Error());
  else
    reason = "file ends inside " + where;
  return false;
}

std::string NoMemoryFor(const std::string& name, const ImageEntry& entry) {
  return "not enough memory for " + name + " (" + std::to_string(entry.Width) + " x " + std::to_string(entry.Height) +
         ")";
}

// The pixels of `entry`, whose `stored` bytes are next in `source` (ensured). A width
// that is a multiple of 4 stores the whole buffer, shared straight from the slab. Bytes of
// a row past another width are not part of the picture: the file's bytes go to the start
// of a buffer of its own as they are, and the rest is zero.
SharedPixels TakePixels(SlabSource& source, const ImageEntry& entry, std::size_t stored) {
  if (entry.PixelSize() == stored) return source.Share(stored);
  PixelBuilder pixels(entry.PixelSize());
  std::memcpy(pixels.data(), source.Peek(), stored);
  std::fill(pixels.begin() + stored, pixels.end(), std::uint8_t{0});
  source.Consume(stored);
  return std::move(pixels).Freeze();
}

bool LoadFromSource(SlabSource& source, ImageLibrary& doc, ProgressHooks* progress, std::string& reason) {
  const bool wholeHeader = source.Ensure(kLibraryHeaderBytes);
  const std::size_t got = std::min(source.Available(), kLibraryHeaderBytes);
  if (got == 0 && source.Error() == 0) {
    reason = "the file is empty";
    return false;
  }
  if (std::memcmp(source.Peek(), kLibraryTitle.data(), std::min(got, kTitleBytes)) != 0) {
    reason = "not an image library (wrong title)";
    return false;
  }
  if (!wholeHeader) return ShortRead(source, reason, "the header");
  // A count below 0 only comes from a damaged file; it loads as an empty library.
  const int count = std::max<std::int32_t>(ReadInt32(source.Peek() + kCountOffset), 0);
  source.Consume(kLibraryHeaderBytes);

  ImageLibrary fresh;
  if (!source.Ensure(kPaletteBytes)) return ShortRead(source, reason, "the palette");
  std::memcpy(fresh.Palette.data(), source.Peek(), kPaletteBytes);
  source.Consume(kPaletteBytes);

  ProgressScope scope(progress);
  scope.Begin(0, count - 1);

  // Every image takes at least its 8 header bytes, so the file's length bounds the count.
  fresh.Reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, source.Left() / kImageHeaderBytes)));

  for (int i = 0; i < count; ++i) {
    auto name = [i] { return "image " + std::to_string(i); };
    if (!source.Ensure(kImageHeaderBytes)) return ShortRead(source, reason, "the header of " + name());
    const std::uint8_t* imageHeader = source.Peek();
    ImageEntry entry;
    entry.Width = ReadInt16(imageHeader);
    entry.Height = ReadInt16(imageHeader + 2);
    entry.PX = ReadInt16(imageHeader + 4);
    entry.PY = ReadInt16(imageHeader + 6);
    source.Consume(kImageHeaderBytes);
    if (entry.Width < 0 || entry.Height < 0) {
      reason = name() + (entry.Width < 0 ? " has a negative width" : " has a negative height");
      return false;
    }
    const std::size_t stored = static_cast<std::size_t>(entry.Width) * static_cast<std::size_t>(entry.Height);
    if (stored > source.Left()) {
      reason = "file ends inside " + name();
      return false;
    }
    if (stored > 0) {
      try {
        if (!source.Ensure(stored)) return ShortRead(source, reason, name());
        entry.Pixels = TakePixels(source, entry, stored);
      } catch (const std::bad_alloc&) {
        reason = NoMemoryFor(name(), entry);
        return false;
      }
    }
    fresh.Append(std::move(entry));
    if (i % kProgressEvery == 0) scope.Step(kProgressEvery);
  }

  doc = std::move(fresh);
  reason.clear();
  return true;
}

// A file may really hold more images than memory can: running out of it refuses the load
// like damage does, and the document, built up apart until the end, stays as it was.
bool LoadWithinMemory(SlabSource& source, ImageLibrary& doc, ProgressHooks* progress, std::string& reason) {
  try {
    return LoadFromSource(source, doc, progress, reason);
  } catch (const std::bad_alloc&) {
    reason = "not enough memory for the images of this library";
    return false;
  }
}

// ---------------------------------------------------------------------------------------
// Writing

// Sends the library file out in few writev() calls: pixel bytes go straight from the
// entries' own buffers, and only the small headers are copied, into a side buffer.
class GatherWriter {
 public:
  explicit GatherWriter(AtomicFile& file) : file_(file), copies_(new std::uint8_t[kCopyBytes]) {
    pieces_.reserve(kMaxWritePieces);
  }

  // `bytes` must stay valid until the next Flush().
  void Lend(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;  // an empty pixel buffer may have no storage at all
    if (pieces_.size() == static_cast<std::size_t>(kMaxWritePieces)) Flush();
    pieces_.push_back({const_cast<std::uint8_t*>(bytes.data()), bytes.size()});
  }

  // For a small piece that does not outlive the call.
  void Copy(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kCopyBytes - copied_ || pieces_.size() == static_cast<std::size_t>(kMaxWritePieces)) Flush();
    std::memcpy(copies_.get() + copied_, bytes.data(), bytes.size());
    pieces_.push_back({copies_.get() + copied_, bytes.size()});
    copied_ += bytes.size();
  }

  void Flush() {
    file_.WritePieces(pieces_.data(), pieces_.size());
    pieces_.clear();
    copied_ = 0;
  }

 private:
  static constexpr std::size_t kCopyBytes = 16 * 1024;
  AtomicFile& file_;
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

void EncodeLibraryHeader(std::uint8_t (&header)[kLibraryHeaderBytes], int count) {
  std::memset(header, 0, sizeof header);
  std::memcpy(header, kLibraryTitle.data(), kTitleBytes);
  PutInt32(header + kCountOffset, count);
  PutInt32(header + kCountOffset + 4, 256);
  PutInt32(header + kCountOffset + 8, static_cast<std::int32_t>(kPaletteBytes));
}

void EncodeImageHeader(std::uint8_t (&header)[kImageHeaderBytes], const ImageEntry& entry) {
  PutInt16(header, entry.Width);
  PutInt16(header + 2, entry.Height);
  PutInt16(header + 4, entry.PX);
  PutInt16(header + 6, entry.PY);
}

// The one writer of the library file's bytes, for a save and for a file that carries a
// library (WriteLibraryBytes). The document's own palette and pixels go to
// `sink.Lend`, and stay valid for as long as the document does; the encoded headers go to
// `sink.Copy`, and are only valid during that call.
template <typename Sink>
void PutLibraryLayout(const ImageLibrary& doc, Sink& sink) {
  std::uint8_t header[kLibraryHeaderBytes];
  EncodeLibraryHeader(header, doc.Count());
  sink.Copy(header);
  sink.Lend(doc.Palette);
  for (int i = 0; i < doc.Count(); ++i) {
    const ImageEntry& entry = doc.At(i);
    std::uint8_t imageHeader[kImageHeaderBytes];
    EncodeImageHeader(imageHeader, entry);
    sink.Copy(imageHeader);
    const std::size_t stored = static_cast<std::size_t>(entry.Width) * static_cast<std::size_t>(entry.Height);
    // An empty pixel buffer may have no storage at all.
    if (stored > 0) sink.Lend({entry.Pixels.data(), stored});
  }
}

// Both files are written in full and flushed before either replaces its previous file.
void WriteLibraryFiles(const std::string& path, const ImageLibrary& doc, const std::vector<std::uint8_t>& index,
                       FileSystem& fs) {
  AtomicFile library(path, fs);
  // The index usually lies in the library's folder, which has just been tidied.
  const std::string indexPath = IndexFilePath(path);
  AtomicFile indexFile(indexPath, fs,
                       FolderOf(indexPath) == FolderOf(library.Target()) ? AtomicFile::Tidying::AlreadyDone
                                                                         : AtomicFile::Tidying::Folder);
  if (library.SameFileAs(indexFile))
    throw FileWriteError("the library file cannot have the index file's name " + indexFile.Path());
  // A library file the user may not write to is not replaced behind their back.
  if (library.Existed()) {
    if (const int error = fs.Access(library.Target(), W_OK))
      throw FileWriteError("cannot write " + path + ": " + ErrorText(error));
  }
  library.Create();
  GatherWriter writer(library);
  PutLibraryLayout(doc, writer);
  writer.Flush();
  library.Finish();
  indexFile.Create();
  indexFile.Write(index.data(), index.size());
  indexFile.Finish();
  AtomicFile* const files[] = {&library, &indexFile};
  AtomicFile::ReplaceTogether(files);
}

}  // namespace

LibraryFileError::LibraryFileError(const std::string& message, std::string reason)
    : Error(message), reason_(std::move(reason)) {}

void LoadLibraryBytes(std::span<const std::uint8_t> bytes, ImageLibrary& doc, ProgressHooks* progress) {
  SlabSource source(bytes);
  std::string reason;
  if (!LoadWithinMemory(source, doc, progress, reason)) throw LibraryFileError(reason, reason);
}

void LoadLibrary(const std::string& path, ImageLibrary& doc, ProgressHooks* progress) {
  std::string reason;
  const RegularFile file(path);
  if (!file.IsOpen()) {
    reason = file.Error() != 0 ? "cannot open " + path + ": " + file.Problem() : file.Problem();
  } else {
    SlabSource source(file.Descriptor(), file.Size());
    if (LoadWithinMemory(source, doc, progress, reason)) return;
  }
  throw LibraryFileError("cannot load " + path + ": " + reason, reason);
}

std::string OtherLibraryOfIndex(const std::string& libraryPath) {
  // An index named as the library is without its extension is that library's own, even
  // where a longer name shares it.
  const std::string name = FileNameOf(libraryPath);
  if (BareFileName(libraryPath) == name.substr(0, name.rfind('.'))) return {};
  const std::string index = IndexFilePath(libraryPath);
  struct stat mine {
  }, found{};
  if (::stat(index.c_str(), &found) != 0) return {};
  const bool libraryThere = ::stat(libraryPath.c_str(), &mine) == 0;
  const std::string folder = FolderOf(libraryPath);
  std::vector<std::string> names;
  if (DefaultFileSystem().ListFolder(folder, names) != 0) return {};
  std::sort(names.begin(), names.end());  // the same answer whatever order the folder lists
  for (const std::string& other : names) {
    // The index name is made from the path's text, so the candidate's is too.
    if (other == name || IndexFilePath(FolderPart(libraryPath) + other) != index) continue;
    const std::string candidate = JoinPath(folder, other);
    if (::stat(candidate.c_str(), &found) != 0 || !S_ISREG(found.st_mode)) continue;
    if (libraryThere && found.st_dev == mine.st_dev && found.st_ino == mine.st_ino) continue;
    if (IsLibraryFile(candidate)) return FolderPart(libraryPath) + other;  // as the user wrote the folder
  }
  return {};
}

std::uint64_t StoredImageBytes(int width, int height) {
  if (width <= 0 || height <= 0) return kImageHeaderBytes;
  return kImageHeaderBytes + std::uint64_t{static_cast<unsigned>(RowStride(width))} * static_cast<unsigned>(height);
}

std::uint64_t LibraryFileEnd(const ImageLibrary& doc) {
  std::uint64_t end = kFirstImageOffset;
  for (const ImageEntry& entry : doc.Entries()) end += StoredImageBytes(entry.Width, entry.Height);
  return end;
}

bool IsLibraryFile(const std::string& path) {
  const RegularFile file(path);
  if (!file.IsOpen()) return false;
  char title[kTitleBytes];
  std::size_t got = 0;
  while (got < sizeof title) {
    const long read = file.ReadSome(title + got, sizeof title - got);
    if (read <= 0) return false;
    got += static_cast<std::size_t>(read);
  }
  return std::memcmp(title, kLibraryTitle.data(), kTitleBytes) == 0;
}

void SaveLibrary(const std::string& path, const ImageLibrary& doc, FileSystem& fs) {
  std::string reason;
  std::vector<std::uint8_t> index;
  if (FileNameOf(path).empty()) {
    reason = "no file name in " + path;
  } else if (PlanSave(doc, index, reason)) {
    try {
      WriteLibraryFiles(path, doc, index, fs);
      return;
    } catch (const FileWriteError& error) {
      reason = error.what();
    }
  }
  throw LibraryFileError("cannot save " + path + ": " + reason, reason);
}

void WriteLibraryBytes(const ImageLibrary& doc, const LibraryBytesSink& put) {
  std::string reason;
  std::vector<std::uint8_t> index;
  if (!PlanSave(doc, index, reason)) throw LibraryFileError(reason, reason);
  // Every piece goes out during its call, so lent and copied pieces are alike here.
  struct {
    const LibraryBytesSink& put;
    void Lend(std::span<const std::uint8_t> bytes) { put(bytes); }
    void Copy(std::span<const std::uint8_t> bytes) { put(bytes); }
  } sink{put};
  PutLibraryLayout(doc, sink);
}

}  // namespace zil
