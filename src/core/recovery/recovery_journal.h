#pragma once
// The recovery file as a journal: a document's pixel blocks are written once, and each
// snapshot after the first adds only the blocks the file does not hold yet and the list of
// entries, so one change in a large library writes a few bytes per image, not the library.
// Little-endian throughout:
//
//   offset  size  content
//        0     8  "ZILRECOV"
//        8     4  format version (2)
//       12     4  zero
//       16     …  records, one after the other, each:
//                   4  kind: 1 a pixel block, 2 a snapshot
//                   4  length of the payload in bytes
//                   …  payload
//                   4  CRC-32 of the kind, the length and the payload
//
// A block's payload is the pixel bytes of one or more images; blocks are numbered from 0
// in the order of the file. A snapshot's payload:
//
//   8  time of the last change, seconds since 1970-01-01 UTC, signed
//   4  caption length, 4 original path length, then the caption (UTF-8) and the path
//   1  1 when the identity of the original file follows (5 x 8 bytes: size, modification
//      seconds and nanoseconds, device, inode), else 0
//   1024  the palette
//   4  image count, then per image 12 bytes: width, height, PX, PY (16 bits each, signed)
//      and the number of its block (0xFFFFFFFF for an image without pixels)
//
// The document is the last snapshot whose record and blocks are whole: a write killed half
// way leaves a record that fails its checksum at the end, and the snapshot before it stands.
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

#include "core/file_access/file_system.h"
#include "core/file_access/regular_file.h"
#include "core/recovery/recovery_snapshot.h"

namespace zil {

inline constexpr std::uint32_t kRecoveryJournalVersion = 2;

// The last whole snapshot of a journal in memory (its first 16 bytes the header); the
// reason for a refusal, or "". The library comes back with its own copies of the pixels.
std::string ReadJournal(std::span<const std::uint8_t> bytes, RecoverySnapshot& snapshot);
// What the last whole snapshot of the journal `file` shows, reading the records' headers
// and the snapshots only; the reason for a refusal, or "".
std::string ReadJournalInfo(const RegularFile& file, RecoveryInfo& info);

// Keeps one document's journal up to date. Used by one thread at a time.
class RecoveryJournal {
 public:
  explicit RecoveryJournal(std::string path, FileSystem& fs = DefaultFileSystem());
  ~RecoveryJournal();
  RecoveryJournal(const RecoveryJournal&) = delete;
  RecoveryJournal& operator=(const RecoveryJournal&) = delete;

  const std::string& Path() const { return path_; }
  // Records `snapshot`, durably once it returns. The first write, the first after a
  // failure and one that finds the file mostly made of blocks no image uses any more
  // write the file anew (beside it, then renamed over it); the others append. Throws
  // FileWriteError naming the path; the file then still holds the last snapshot written.
  void Write(const RecoverySnapshot& snapshot);
  // The bytes the last Write put on disk.
  std::uint64_t LastWriteBytes() const { return lastWriteBytes_; }

 private:
  void Rewrite(const RecoverySnapshot& snapshot);
  void Append(const RecoverySnapshot& snapshot);
  void Forget();

  std::string path_;
  FileSystem& fs_;
  int fd_ = -1;  // open for appending while the file is as this object wrote it
  std::uint64_t fileBytes_ = 0;
  std::uint64_t blockBytes_ = 0;                                   // pixel bytes of every block in the file
  std::unordered_map<std::uint64_t, std::uint32_t> blockNumbers_;  // pixel identity -> block number
  std::uint64_t lastWriteBytes_ = 0;
};

}  // namespace zil
