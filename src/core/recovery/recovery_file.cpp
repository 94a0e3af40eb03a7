#include "core/recovery/recovery_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/file_access/regular_file.h"
#include "core/formats/library/library_file.h"
#include "core/recovery/recovery_encoding.h"
#include "core/recovery/recovery_journal.h"

namespace zil {

namespace {

constexpr std::string_view kMagic = "ZILRECOV";
// Files of version 1 hold the library whole, in the library file's layout; editors before
// the journal wrote them, and they are still read.
constexpr std::uint32_t kVersion1 = 1;
constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kChecksumBytes = 4;
// A caption or a path is far shorter; the limit keeps a damaged header from making the
// reader take memory for texts across a whole large file.
constexpr std::size_t kMostTextBytes = std::size_t{1} << 20;
// The smallest library file: its header and palette.
constexpr std::uint64_t kSmallestLibrary = kFirstImageOffset;

using recovery_encoding::Crc;
using recovery_encoding::Get32;

std::int64_t GetInt64(const std::uint8_t* p) { return static_cast<std::int64_t>(recovery_encoding::Get64(p)); }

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
  const std::uint32_t version = Get32(header.data() + 8);
  if (version != kVersion1)
    return "recovery file format " + std::to_string(version) + " is not known to this version of the editor";
  layout.captionBytes = Get32(header.data() + 12);
  layout.pathBytes = Get32(header.data() + 16);
  if (layout.captionBytes > kMostTextBytes || layout.pathBytes > kMostTextBytes)
    return "its caption or path is too long";
  if (layout.LibraryStart() > fileSize) return "file ends inside the caption and path";
  return {};
}

std::string CheckTexts(std::span<const std::uint8_t> start, const Layout& layout, RecoveryInfo& info) {
  const auto textsEnd = static_cast<std::size_t>(layout.TextsEnd());
  if (Crc(0, start.first(textsEnd)) != Get32(start.data() + textsEnd))
    return "damaged: the checksum of its caption and path does not match";
  const auto* text = reinterpret_cast<const char*>(start.data() + kHeaderBytes);
  info.Caption.assign(text, layout.captionBytes);
  info.OriginalPath.assign(text + layout.captionBytes, layout.pathBytes);
  info.LastChange = GetInt64(start.data() + 24);
  return {};
}

std::string ReadWhole(std::span<const std::uint8_t> bytes, RecoverySnapshot& snapshot) {
  Layout layout;
  if (std::string reason = ReadLayout(bytes.first(std::min(bytes.size(), kHeaderBytes)), bytes.size(), layout);
      !reason.empty())
    return reason;
  if (bytes.size() < layout.LibraryStart() + kSmallestLibrary + kChecksumBytes) return "file ends before its library";
  const std::size_t checked = bytes.size() - kChecksumBytes;
  if (Crc(0, bytes.first(checked)) != Get32(bytes.data() + checked))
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

bool IsJournal(std::span<const std::uint8_t> header) {
  return header.size() >= 12 && std::memcmp(header.data(), kMagic.data(), kMagic.size()) == 0 &&
         Get32(header.data() + 8) == kRecoveryJournalVersion;
}

std::string ReadAnyVersion(std::span<const std::uint8_t> bytes, RecoverySnapshot& snapshot) {
  return IsJournal(bytes) ? ReadJournal(bytes, snapshot) : ReadWhole(bytes, snapshot);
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

}  // namespace

void WriteRecoveryFile(const std::string& path, const RecoverySnapshot& snapshot, FileSystem& fs) {
  RecoveryJournal(path, fs).Write(snapshot);
}

RecoverySnapshot ReadRecoveryBytes(std::span<const std::uint8_t> bytes) {
  RecoverySnapshot snapshot;
  if (std::string reason = ReadAnyVersion(bytes, snapshot); !reason.empty()) throw RecoveryFileError(reason);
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
  if (std::string reason = ReadAnyVersion(bytes, snapshot); !reason.empty()) Refuse(path, reason);
  return snapshot;
}

RecoveryInfo ReadRecoveryInfo(const std::string& path) {
  const RegularFile file(path);
  Open(file, path);
  std::uint8_t header[kHeaderBytes];
  const std::size_t got = ReadUpTo(file, path, header, sizeof header);
  if (IsJournal({header, got})) {
    RecoveryInfo info;
    if (std::string reason = ReadJournalInfo(file, info); !reason.empty()) Refuse(path, reason);
    return info;
  }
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
