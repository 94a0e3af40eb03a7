#include "core/recovery/recovery_file.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/file_access/atomic_file.h"
#include "core/file_access/regular_file.h"
#include "core/formats/library/library_file.h"

namespace zil {

namespace {

constexpr std::string_view kMagic = "ZILRECOV";
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kChecksumBytes = 4;
// A caption or a path is far shorter; the limit keeps a damaged header from making the
// reader take memory for texts across a whole large file.
constexpr std::size_t kMostTextBytes = std::size_t{1} << 20;
// The smallest library file: its header and palette.
constexpr std::uint64_t kSmallestLibrary = kFirstImageOffset;

std::uint32_t ReadUint32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

void PutUint32(std::uint8_t* p, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::int64_t ReadInt64(const std::uint8_t* p) {
  return static_cast<std::int64_t>(std::uint64_t{ReadUint32(p)} | (std::uint64_t{ReadUint32(p + 4)} << 32));
}

void PutInt64(std::uint8_t* p, std::int64_t value) {
  const auto bits = static_cast<std::uint64_t>(value);
  PutUint32(p, static_cast<std::uint32_t>(bits));
  PutUint32(p + 4, static_cast<std::uint32_t>(bits >> 32));
}

// zlib takes lengths as 32-bit numbers, so long spans go in pieces.
std::uint32_t Crc(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kMostPerCall = std::size_t{1} << 30;
  uLong value = crc;
  while (!bytes.empty()) {
    const std::size_t step = std::min(bytes.size(), kMostPerCall);
    value = ::crc32(value, bytes.data(), static_cast<uInt>(step));
    bytes = bytes.subspan(step);
  }
  return static_cast<std::uint32_t>(value);
}

// Where the parts of a recovery file lie, from its header.
struct Layout {
  std::size_t captionBytes = 0;
  std::size_t pathBytes = 0;
  std::uint64_t TextsEnd() const { return kHeaderBytes + std::uint64_t{captionBytes} + pathBytes; }
  std::uint64_t LibraryStart() const { return TextsEnd() + kChecksumBytes; }
};

// Checks the header against the file's real size, so nothing is read or allocated for
// lengths the file does not hold. Returns the reason for a refusal, or "".
std::string ReadLayout(std::span<const std::uint8_t> header, std::uint64_t fileSize, Layout& layout) {
  if (fileSize == 0) return "the file is empty";
  if (std::memcmp(header.data(), kMagic.data(), std::min<std::size_t>(header.size(), kMagic.size())) != 0)
    return "not a recovery file";
  if (header.size() < kHeaderBytes) return "file ends inside the header";
  const std::uint32_t version = ReadUint32(header.data() + 8);
  if (version != kVersion)
    return "recovery file format " + std::to_string(version) + " is not known to this version of the editor";
  layout.captionBytes = ReadUint32(header.data() + 12);
  layout.pathBytes = ReadUint32(header.data() + 16);
  if (layout.captionBytes > kMostTextBytes || layout.pathBytes > kMostTextBytes)
    return "its caption or path is too long";
  if (layout.LibraryStart() > fileSize) return "file ends inside the caption and path";
  return {};
}

std::string CheckTexts(std::span<const std::uint8_t> start, const Layout& layout, RecoveryInfo& info) {
  const auto textsEnd = static_cast<std::size_t>(layout.TextsEnd());
  if (Crc(0, start.first(textsEnd)) != ReadUint32(start.data() + textsEnd))
    return "damaged: the checksum of its caption and path does not match";
  const auto* text = reinterpret_cast<const char*>(start.data() + kHeaderBytes);
  info.Caption.assign(text, layout.captionBytes);
  info.OriginalPath.assign(text + layout.captionBytes, layout.pathBytes);
  info.LastChange = ReadInt64(start.data() + 24);
  return {};
}

std::string ReadWhole(std::span<const std::uint8_t> bytes, RecoverySnapshot& snapshot) {
  Layout layout;
  if (std::string reason = ReadLayout(bytes.first(std::min(bytes.size(), kHeaderBytes)), bytes.size(), layout);
      !reason.empty())
    return reason;
  if (bytes.size() < layout.LibraryStart() + kSmallestLibrary + kChecksumBytes) return "file ends before its library";
  const std::size_t checked = bytes.size() - kChecksumBytes;
  if (Crc(0, bytes.first(checked)) != ReadUint32(bytes.data() + checked))
    return "damaged or cut short: its checksum does not match";
  if (std::string reason = CheckTexts(bytes, layout, snapshot.Info); !reason.empty()) return reason;
  const auto libraryStart = static_cast<std::size_t>(layout.LibraryStart());
  try {
    LoadLibraryBytes(bytes.subspan(libraryStart, checked - libraryStart), snapshot.Library, nullptr);
  } catch (const LibraryFileError& error) {
    return "its library cannot be read: " + error.Reason();
  }
  return {};
}

[[noreturn]] void Refuse(const std::string& path, const std::string& reason) {
  throw RecoveryFileError("cannot restore " + path + ": " + reason);
}

// Opens `path` for reading, or throws.
void Open(const RegularFile& file, const std::string& path) {
  if (file.IsOpen()) return;
  if (file.Error() == ENOENT) throw MissingFileError("cannot restore " + path + ": " + file.Problem());
  Refuse(path, file.Problem());
}

// Reads up to `count` bytes from the current position; fewer only at the end of the file.
std::size_t ReadUpTo(const RegularFile& file, const std::string& path, std::uint8_t* target, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const long got = file.ReadSome(target + done, count - done);
    if (got < 0) Refuse(path, std::string("read error: ") + std::strerror(errno));
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

// Collects the bytes of a recovery file in a buffer and sends large pieces straight to the
// file, keeping the checksum of everything written so far.
class ChecksummedWriter {
 public:
  explicit ChecksummedWriter(AtomicFile& file) : file_(file), buffer_(new std::uint8_t[kBufferBytes]) {}

  void Put(std::span<const std::uint8_t> bytes) {
    crc_ = Crc(crc_, bytes);
    if (bytes.size() > kBufferBytes - used_) Flush();
    if (bytes.size() >= kBufferBytes) {
      file_.Write(bytes.data(), bytes.size());
      return;
    }
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }

  // Appends the checksum of everything before it.
  void PutChecksum() {
    std::uint8_t bytes[kChecksumBytes];
    PutUint32(bytes, crc_);
    Put(bytes);
  }

  void Flush() {
    if (used_ > 0) file_.Write(buffer_.get(), used_);
    used_ = 0;
  }

 private:
  static constexpr std::size_t kBufferBytes = std::size_t{1} << 18;
  AtomicFile& file_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t used_ = 0;
  std::uint32_t crc_ = 0;
};

std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

void WriteRecoveryFile(const std::string& path, const RecoverySnapshot& snapshot, FileSystem& fs) {
  const RecoveryInfo& info = snapshot.Info;
  if (info.Caption.size() > kMostTextBytes || info.OriginalPath.size() > kMostTextBytes)
    throw FileWriteError("cannot write " + path + ": the caption or path is too long");
  std::uint8_t header[kHeaderBytes] = {};
  std::memcpy(header, kMagic.data(), kMagic.size());
  PutUint32(header + 8, kVersion);
  PutUint32(header + 12, static_cast<std::uint32_t>(info.Caption.size()));
  PutUint32(header + 16, static_cast<std::uint32_t>(info.OriginalPath.size()));
  PutInt64(header + 24, info.LastChange);

  AtomicFile file(path, fs);
  file.Create();
  ChecksummedWriter writer(file);
  writer.Put(header);
  writer.Put(BytesOf(info.Caption));
  writer.Put(BytesOf(info.OriginalPath));
  writer.PutChecksum();
  try {
    WriteLibraryBytes(snapshot.Library, [&writer](std::span<const std::uint8_t> piece) { writer.Put(piece); });
  } catch (const LibraryFileError& error) {
    throw FileWriteError("cannot write " + path + ": " + error.Reason());
  }
  writer.PutChecksum();
  writer.Flush();
  file.Finish();
  AtomicFile* const files[] = {&file};
  AtomicFile::ReplaceTogether(files);
}

RecoverySnapshot ReadRecoveryBytes(std::span<const std::uint8_t> bytes) {
  RecoverySnapshot snapshot;
  if (std::string reason = ReadWhole(bytes, snapshot); !reason.empty()) throw RecoveryFileError(reason);
  return snapshot;
}

RecoverySnapshot ReadRecoveryFile(const std::string& path) {
  const RegularFile file(path);
  Open(file, path);
  // Only the bytes the file really holds are taken, whatever its header says.
  std::vector<std::uint8_t> bytes;
  try {
    bytes.resize(static_cast<std::size_t>(file.Size()));
  } catch (const std::bad_alloc&) {
    Refuse(path, "not enough memory to read it");
  } catch (const std::length_error&) {
    Refuse(path, "not enough memory to read it");
  }
  if (ReadUpTo(file, path, bytes.data(), bytes.size()) < bytes.size()) Refuse(path, "the file got shorter while read");
  RecoverySnapshot snapshot;
  if (std::string reason = ReadWhole(bytes, snapshot); !reason.empty()) Refuse(path, reason);
  return snapshot;
}

RecoveryInfo ReadRecoveryInfo(const std::string& path) {
  const RegularFile file(path);
  Open(file, path);
  std::uint8_t header[kHeaderBytes];
  const std::size_t got = ReadUpTo(file, path, header, sizeof header);
  Layout layout;
  if (std::string reason = ReadLayout({header, got}, file.Size(), layout); !reason.empty()) Refuse(path, reason);
  std::vector<std::uint8_t> start(static_cast<std::size_t>(layout.LibraryStart()));
  std::memcpy(start.data(), header, kHeaderBytes);
  const std::size_t rest = start.size() - kHeaderBytes;
  if (ReadUpTo(file, path, start.data() + kHeaderBytes, rest) < rest) Refuse(path, "the file got shorter while read");
  RecoveryInfo info;
  if (std::string reason = CheckTexts(start, layout, info); !reason.empty()) Refuse(path, reason);
  return info;
}

}  // namespace zil
