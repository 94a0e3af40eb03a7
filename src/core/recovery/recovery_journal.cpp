/*
 * Keeps a document's unsaved state in a journal: a 16-byte header, then records of kind, payload
 * length, payload and a CRC-32 over those three. A block record holds one set of pixel bytes once,
 * however many entries share it. A snapshot record holds the texts, palette and entries, each
 * entry naming a block by its number in order of appearance. RecoveryJournal::Write either
 * rewrites the whole file through AtomicFile or appends only new blocks and a snapshot to the
 * descriptor it keeps open. ReadJournal scans records up to the first cut or damaged one and
 * rebuilds the library from the last whole snapshot.
 */
#include "core/recovery/recovery_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "core/document/pixel_builder.h"
#include "core/file_access/atomic_file.h"
#include "core/recovery/recovery_encoding.h"

namespace zil {

namespace {

constexpr std::string_view kMagic = "ZILRECOV";
// Magic (8 bytes), format version (4 bytes) and a 32-bit zero, as JournalHeader writes and
// CheckHeader demands.
constexpr std::size_t kHeaderBytes = 16;
// Kind, then payload length, both 32-bit.
constexpr std::size_t kRecordHeaderBytes = 8;
constexpr std::size_t kChecksumBytes = 4;
constexpr std::uint32_t kBlockRecord = 1;
constexpr std::uint32_t kSnapshotRecord = 2;
// Written for an entry without pixels; SnapshotReader accepts it only when the entry's PixelSize
// is 0.
constexpr std::uint32_t kNoBlock = 0xFFFFFFFF;
// Width, height, PX and PY as 16-bit numbers, then the block number as a 32-bit number.
constexpr std::size_t kEntryBytes = 12;
// Five 64-bit numbers: size, modified seconds, modified nanoseconds, device and inode.
constexpr std::size_t kIdentityBytes = 40;
// A caption or a path is far shorter; the limit keeps a damaged record from making the
// reader take memory for texts.
constexpr std::size_t kMostTextBytes = std::size_t{1} << 20;
// The journal is written anew once blocks no image uses take more than this beyond what
// the images use.
constexpr std::uint64_t kMostDeadBlockBytes = std::uint64_t{16} << 20;

using recovery_encoding::Crc;
using recovery_encoding::Get32;
using recovery_encoding::Get64;
using recovery_encoding::Put32;
using recovery_encoding::Put64;

// Entry fields are signed; the unsigned helper's bits are taken as an int16.
std::int16_t Get16(const std::uint8_t* p) { return static_cast<std::int16_t>(recovery_encoding::Get16(p)); }
void Put16(std::vector<std::uint8_t>& out, std::int16_t value) {
  recovery_encoding::Put16(out, static_cast<std::uint16_t>(value));
}
void PutBytes(std::vector<std::uint8_t>& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

std::vector<std::uint8_t> JournalHeader() {
  std::vector<std::uint8_t> header;
  PutBytes(header, kMagic);
  Put32(header, kRecoveryJournalVersion);
  Put32(header, 0);
  return header;
}

// The payload of a snapshot record, the entries' blocks numbered by `blockOf`.
std::vector<std::uint8_t> SnapshotPayload(const RecoverySnapshot& snapshot,
                                          const std::function<std::uint32_t(const ImageEntry&)>& blockOf) {
  const RecoveryInfo& info = snapshot.Info;
  const ImageLibrary& library = snapshot.Library;
  std::vector<std::uint8_t> out;
  out.reserve(64 + info.Caption.size() + info.OriginalPath.size() + kPaletteBytes +
              kEntryBytes * static_cast<std::size_t>(library.Count()));
  // Payload layout, in the order SnapshotReader reads it: time, both text lengths, both texts, the
  // file flag and identity, palette, count, entries.
  Put64(out, static_cast<std::uint64_t>(info.LastChange));
  Put32(out, static_cast<std::uint32_t>(info.Caption.size()));
  Put32(out, static_cast<std::uint32_t>(info.OriginalPath.size()));
  PutBytes(out, info.Caption);
  PutBytes(out, info.OriginalPath);
  // Flag byte 0 or 1; the reader refuses any other value.
  out.push_back(info.OriginalFile ? 1 : 0);
  if (const auto& file = info.OriginalFile) {
    Put64(out, static_cast<std::uint64_t>(file->Size));
    Put64(out, static_cast<std::uint64_t>(file->ModifiedSeconds));
    Put64(out, static_cast<std::uint64_t>(file->ModifiedNanoseconds));
    Put64(out, file->Device);
    Put64(out, file->Inode);
  }
  out.insert(out.end(), library.Palette.begin(), library.Palette.end());
  Put32(out, static_cast<std::uint32_t>(library.Count()));
  for (int i = 0; i < library.Count(); ++i) {
    const ImageEntry& entry = library.At(i);
    Put16(out, entry.Width);
    Put16(out, entry.Height);
    Put16(out, entry.PX);
    Put16(out, entry.PY);
    // blockOf is called only for entries with pixels, so every such entry's pixels must already
    // have a number.
    Put32(out, entry.Pixels.empty() ? kNoBlock : blockOf(entry));
  }
  return out;
}

// Collects records and hands them on in large pieces; pixel bytes of large blocks go
// straight through.
class RecordWriter {
 public:
  using Sink = std::function<void(const std::uint8_t*, std::size_t)>;
  explicit RecordWriter(Sink sink) : sink_(std::move(sink)) { buffer_.reserve(kBufferBytes); }

  void Raw(std::span<const std::uint8_t> bytes) { Put(bytes); }

  // Crc(Crc(0, head), payload) equals the CRC of head and payload together, which is what the
  // readers compute over the record in one span.
  void Record(std::uint32_t kind, std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> head;
    Put32(head, kind);
    Put32(head, static_cast<std::uint32_t>(payload.size()));
    std::vector<std::uint8_t> tail;
    Put32(tail, Crc(Crc(0, head), payload));
    Put(head);
    Put(payload);
    Put(tail);
  }

  void Flush() {
    if (!buffer_.empty()) sink_(buffer_.data(), buffer_.size());
    buffer_.clear();
  }

  // Counts every byte given to Put, whether buffered or passed straight on, so callers know the
  // record bytes added to the file.
  std::uint64_t Written() const { return written_; }

 private:
  static constexpr std::size_t kBufferBytes = std::size_t{1} << 18;

  // Flushes first when the bytes do not fit, so output order is kept; bytes of at least
  // kBufferBytes (256 KiB) then bypass the buffer. Example: 1 000 bytes buffered and a 300
  // 000-byte block: the 1 000 bytes go out, then the block whole.
  void Put(std::span<const std::uint8_t> bytes) {
    written_ += bytes.size();
    if (bytes.size() > kBufferBytes - buffer_.size()) Flush();
    if (bytes.size() >= kBufferBytes) {
      sink_(bytes.data(), bytes.size());
      return;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  }

  Sink sink_;
  std::vector<std::uint8_t> buffer_;
  std::uint64_t written_ = 0;
};

// Reads a snapshot payload; false when it does not hold one whole and sound snapshot.
class SnapshotReader {
 public:
  explicit SnapshotReader(std::span<const std::uint8_t> payload) : rest_(payload) {}

  bool ReadInfo(RecoveryInfo& info) {
    const std::uint8_t* head = Take(16);
    if (head == nullptr) return false;
    info.LastChange = static_cast<std::int64_t>(Get64(head));
    const std::size_t captionBytes = Get32(head + 8);
    const std::size_t pathBytes = Get32(head + 12);
    // Refuses lengths over 1 MiB even when the payload would hold them.
    if (captionBytes > kMostTextBytes || pathBytes > kMostTextBytes) return false;
    const std::uint8_t* caption = Take(captionBytes);
    const std::uint8_t* path = Take(pathBytes);
    const std::uint8_t* hasFile = Take(1);
    if (caption == nullptr || path == nullptr || hasFile == nullptr || *hasFile > 1) return false;
    info.Caption.assign(reinterpret_cast<const char*>(caption), captionBytes);
    info.OriginalPath.assign(reinterpret_cast<const char*>(path), pathBytes);
    // Cleared so an info reused from an earlier read keeps no old file identity.
    info.OriginalFile.reset();
    if (*hasFile == 1) {
      const std::uint8_t* file = Take(kIdentityBytes);
      if (file == nullptr) return false;
      info.OriginalFile =
          FileIdentity{static_cast<std::int64_t>(Get64(file)), static_cast<std::int64_t>(Get64(file + 8)),
                       static_cast<std::int64_t>(Get64(file + 16)), Get64(file + 24), Get64(file + 32)};
    }
    return true;
  }

  // The palette and the entries, each entry's pixels from `blocks` (the blocks before the
  // snapshot) through `pixelsOf`, which shares one block's bytes among its images.
  bool ReadLibrary(ImageLibrary& library, std::span<const std::span<const std::uint8_t>> blocks,
                   const std::function<SharedPixels(std::uint32_t)>& pixelsOf) {
    const std::uint8_t* palette = Take(kPaletteBytes);
    const std::uint8_t* count = Take(4);
    if (palette == nullptr || count == nullptr) return false;
    std::memcpy(library.Palette.data(), palette, kPaletteBytes);
    // The rest must be exactly the entries, so each Take below finds its 12 bytes and no stray
    // bytes follow; counts beyond int are refused.
    const std::size_t entries = Get32(count);
    if (entries > static_cast<std::size_t>(std::numeric_limits<int>::max()) || rest_.size() != entries * kEntryBytes)
      return false;
    std::vector<ImageEntry> list(entries);
    for (ImageEntry& entry : list) {
      const std::uint8_t* at = Take(kEntryBytes);
      entry.Width = Get16(at);
      entry.Height = Get16(at + 2);
      entry.PX = Get16(at + 4);
      entry.PY = Get16(at + 6);
      const std::uint32_t block = Get32(at + 8);
      if (block == kNoBlock) {
        if (entry.PixelSize() != 0) return false;
        continue;
      }
      // Only blocks written before this snapshot may be named, and a block's size must equal the
      // entry's pixel size.
      if (block >= blocks.size() || blocks[block].size() != entry.PixelSize() || entry.PixelSize() == 0) return false;
      entry.Pixels = pixelsOf(block);
    }
    // Runs only after every entry has passed, so a refused payload adds no entries.
    library.InsertRange(0, std::move(list));
    return true;
  }

 private:
  // Returns the next `count` bytes and moves past them, or nullptr without moving when fewer
  // remain.
  const std::uint8_t* Take(std::size_t count) {
    if (rest_.size() < count) return nullptr;
    const std::uint8_t* at = rest_.data();
    rest_ = rest_.subspan(count);
    return at;
  }

  std::span<const std::uint8_t> rest_;
};

std::string CheckHeader(std::span<const std::uint8_t> header) {
  if (header.size() < kHeaderBytes) return "file ends inside the header";
  if (std::memcmp(header.data(), kMagic.data(), kMagic.size()) != 0) return "not a recovery file";
  if (Get32(header.data() + 8) != kRecoveryJournalVersion) return "not a recovery journal";
  if (Get32(header.data() + 12) != 0) return "damaged: its header holds a value where zero belongs";
  return {};
}

}  // namespace

std::string ReadJournal(std::span<const std::uint8_t> bytes, RecoverySnapshot& snapshot) {
  if (std::string reason = CheckHeader(bytes.first(std::min(bytes.size(), kHeaderBytes))); !reason.empty())
    return reason;
  std::vector<std::span<const std::uint8_t>> blocks;
  std::optional<std::span<const std::uint8_t>> last;  // the last whole snapshot's payload
  std::size_t blocksBeforeLast = 0;
  // The loop needs room for a record header and checksum; `at` only advances by records already
  // found to lie inside the bytes.
  for (std::size_t at = kHeaderBytes; bytes.size() - at >= kRecordHeaderBytes + kChecksumBytes;) {
    const std::uint32_t kind = Get32(bytes.data() + at);
    const std::size_t length = Get32(bytes.data() + at + 4);
    // Compared against what remains rather than adding `at` and `length`, so a huge length cannot
    // wrap.
    if (length > bytes.size() - at - kRecordHeaderBytes - kChecksumBytes) break;  // cut short
    const auto record = bytes.subspan(at, kRecordHeaderBytes + length);
    if (Crc(0, record) != Get32(bytes.data() + at + record.size())) break;  // a write that did not end
    const auto payload = record.subspan(kRecordHeaderBytes);
    if (kind == kBlockRecord) {
      blocks.push_back(payload);
    } else if (kind == kSnapshotRecord) {
      // A later snapshot replaces an earlier one; a damaged record after it only ends the scan.
      last = payload;
      // Blocks after the last snapshot belong to an append whose snapshot never got written, so
      // they are not offered to it.
      blocksBeforeLast = blocks.size();
    } else {
      break;
    }
    at += record.size() + kChecksumBytes;
  }
  if (!last) return "it holds no whole snapshot of a library";
  SnapshotReader reader(*last);
  // One SharedPixels per block, made on first use, so entries sharing a block share the same
  // pixels after reading.
  std::vector<std::optional<SharedPixels>> made(blocksBeforeLast);
  const auto pixelsOf = [&](std::uint32_t block) {
    if (!made[block]) made[block] = PixelBuilder(blocks[block]).Freeze();
    return *made[block];
  };
  if (!reader.ReadInfo(snapshot.Info) ||
      !reader.ReadLibrary(snapshot.Library, std::span(blocks).first(blocksBeforeLast), pixelsOf))
    return "damaged: its last snapshot does not describe a library";
  return {};
}

// Reads with pread at explicit offsets instead of loading the file; block payloads are never read,
// only stepped over by their length.
std::string ReadJournalInfo(const RegularFile& file, RecoveryInfo& info) {
  const auto readAt = [&](std::uint64_t offset, std::uint8_t* target, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
      const ssize_t got = ::pread(file.Descriptor(), target + done, count - done, static_cast<off_t>(offset + done));
      // A signal interrupting pread is retried; a return of 0 means the file ended and the read
      // fails.
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      done += static_cast<std::size_t>(got);
    }
    return true;
  };
  std::uint8_t header[kHeaderBytes];
  if (!readAt(0, header, sizeof header)) return "file ends inside the header";
  if (std::string reason = CheckHeader(header); !reason.empty()) return reason;
  bool found = false;
  std::vector<std::uint8_t> record;
  for (std::uint64_t at = kHeaderBytes; file.Size() - at >= kRecordHeaderBytes + kChecksumBytes;) {
    std::uint8_t head[kRecordHeaderBytes];
    if (!readAt(at, head, sizeof head)) break;
    const std::uint32_t kind = Get32(head);
    const std::uint64_t length = Get32(head + 4);
    if (length > file.Size() - at - kRecordHeaderBytes - kChecksumBytes) break;
    if (kind == kSnapshotRecord) {
      // Only snapshots are read whole and checked; blocks are stepped over.
      record.resize(kRecordHeaderBytes + length + kChecksumBytes);
      if (!readAt(at, record.data(), record.size())) break;
      const auto checked = std::span<const std::uint8_t>(record).first(kRecordHeaderBytes + length);
      if (Crc(0, checked) != Get32(record.data() + checked.size())) break;
      RecoveryInfo candidate;
      // A snapshot whose texts cannot be read ends the scan, and info keeps the last one that
      // could.
      if (!SnapshotReader(checked.subspan(kRecordHeaderBytes)).ReadInfo(candidate)) break;
      info = std::move(candidate);
      found = true;
    } else if (kind != kBlockRecord) {
      break;
    }
    at += kRecordHeaderBytes + length + kChecksumBytes;
  }
  if (!found) return "it holds no whole snapshot of a library";
  return {};
}

RecoveryJournal::RecoveryJournal(std::string path, FileSystem& fs) : path_(std::move(path)), fs_(fs) {}

RecoveryJournal::~RecoveryJournal() { Forget(); }

// With fd_ at -1 the next Write takes the Rewrite path and numbers blocks afresh.
void RecoveryJournal::Forget() {
  if (fd_ >= 0) fs_.Close(fd_);
  fd_ = -1;
  fileBytes_ = blockBytes_ = 0;
  blockNumbers_.clear();
}

void RecoveryJournal::Write(const RecoverySnapshot& snapshot) {
  if (snapshot.Info.Caption.size() > kMostTextBytes || snapshot.Info.OriginalPath.size() > kMostTextBytes)
    throw FileWriteError("cannot write " + path_ + ": the caption or path is too long");
  std::uint64_t liveBytes = 0;
  // Shared pixels count once per entry that uses them.
  for (int i = 0; i < snapshot.Library.Count(); ++i) liveBytes += snapshot.Library.At(i).Pixels.size();
  try {
    // Rewrite when no file is open or dead blocks have grown too large. Example: 40 MiB of live
    // pixels allows up to 40 + 16 + 20 = 76 MiB of block bytes before the journal is written anew.
    if (fd_ < 0 || blockBytes_ > liveBytes + kMostDeadBlockBytes + liveBytes / 2) {
      Rewrite(snapshot);
    } else {
      Append(snapshot);
    }
  } catch (...) {
    // What this object knows of the file may not be true any more: the next write starts over.
    Forget();
    throw;
  }
}

void RecoveryJournal::Rewrite(const RecoverySnapshot& snapshot) {
  Forget();
  // The new file replaces the old one only at ReplaceTogether, after Finish, so a failure leaves
  // any earlier journal in place.
  AtomicFile file(path_, fs_);
  file.Create();
  RecordWriter writer([&file](const std::uint8_t* data, std::size_t size) { file.Write(data, size); });
  writer.Raw(JournalHeader());
  std::unordered_map<std::uint64_t, std::uint32_t> numbers;
  std::uint64_t blockBytes = 0;
  for (int i = 0; i < snapshot.Library.Count(); ++i) {
    const SharedPixels& pixels = snapshot.Library.At(i).Pixels;
    // numbers.size() before the insert is the next number, so blocks get 0, 1, 2 … in the order
    // they are written, the order ReadJournal counts them; a repeated identity is skipped.
    if (pixels.empty() || !numbers.emplace(pixels.Identity(), static_cast<std::uint32_t>(numbers.size())).second)
      continue;
    writer.Record(kBlockRecord, pixels);
    blockBytes += pixels.size();
  }
  writer.Record(kSnapshotRecord, SnapshotPayload(snapshot, [&](const ImageEntry& entry) {
                  return numbers.at(entry.Pixels.Identity());
                }));
  writer.Flush();
  file.Finish();
  AtomicFile* const files[] = {&file};
  AtomicFile::ReplaceTogether(files);

  // Reopened for appending once the new file is in place; later Appends write to its end.
  int fd = -1;
  if (const int error = fs_.Open(path_, O_WRONLY | O_APPEND | O_CLOEXEC, 0, fd); error != 0)
    throw FileWriteError("cannot write " + path_ + ": " + std::strerror(error));
  fd_ = fd;
  fileBytes_ = writer.Written();
  blockBytes_ = blockBytes;
  blockNumbers_ = std::move(numbers);
  lastWriteBytes_ = writer.Written();
}

void RecoveryJournal::Append(const RecoverySnapshot& snapshot) {
  const auto fail = [this](int error) { throw FileWriteError("cannot write " + path_ + ": " + std::strerror(error)); };
  // Loops until every byte is out, retrying on EINTR; a write that takes no bytes counts as a full
  // disk.
  RecordWriter writer([&](const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
      std::size_t written = 0;
      const int error = fs_.Write(fd_, data, size, written);
      if (error == EINTR) continue;
      if (error != 0) fail(error);
      if (written == 0) fail(ENOSPC);
      data += written;
      size -= written;
    }
  });
  for (int i = 0; i < snapshot.Library.Count(); ++i) {
    const SharedPixels& pixels = snapshot.Library.At(i).Pixels;
    // Blocks already in the file are named by their old number; new ones continue the count,
    // matching their position among block records in the file.
    if (pixels.empty() || blockNumbers_.contains(pixels.Identity())) continue;
    blockNumbers_.emplace(pixels.Identity(), static_cast<std::uint32_t>(blockNumbers_.size()));
    writer.Record(kBlockRecord, pixels);
    blockBytes_ += pixels.size();
  }
  writer.Record(kSnapshotRecord, SnapshotPayload(snapshot, [this](const ImageEntry& entry) {
                  return blockNumbers_.at(entry.Pixels.Identity());
                }));
  writer.Flush();
  // Flushed to disk before the new bytes are counted; on any failure Write's catch calls Forget,
  // and a reader stops at the torn record, keeping the earlier snapshot.
  if (const int error = fs_.Fsync(fd_); error != 0) fail(error);
  fileBytes_ += writer.Written();
  lastWriteBytes_ = writer.Written();
}

}  // namespace zil
