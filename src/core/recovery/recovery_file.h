#pragma once
// A recovery file: one document with unsaved changes, kept so that it survives a crash of
// the editor. This editor writes it as a journal (format version 2, recovery_journal.h).
// Editors before it wrote version 1, which is still read. Little-endian throughout:
//
//   offset  size  content
//        0     8  "ZILRECOV"
//        8     4  format version (1)
//       12     4  caption length in bytes
//       16     4  original path length in bytes
//       20     4  zero
//       24     8  time of the last change, seconds since 1970-01-01 UTC, signed
//       32     …  the caption (UTF-8), then the original path (empty for a new library)
//        …     4  CRC-32 of every byte before it, so the list of recovered documents can be
//                 shown from checked text without reading the library
//        …     …  the library in the library file format (palette and images)
//        …     4  CRC-32 of every byte before it
//
// The library runs up to the last checksum: the file's own length bounds it. A file that
// is cut short or has a changed byte fails a checksum and is refused whole.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/file_access/file_system.h"
#include "core/recovery/recovery_snapshot.h"

namespace zil {

// The name every recovery file ends in.
inline constexpr std::string_view kRecoveryFileExtension = ".zilrec";

// Writes `snapshot` to `path` as a journal of one snapshot, through AtomicFile: the file is
// complete and flushed before it replaces any previous one. Throws FileWriteError naming
// the path. (RecoveryJournal keeps a file up to date by appending.)
void WriteRecoveryFile(const std::string& path, const RecoverySnapshot& snapshot, FileSystem& fs = DefaultFileSystem());

// Reads the whole file and checks both checksums.
// Throws RecoveryFileError, or MissingFileError when the file is not there.
RecoverySnapshot ReadRecoveryFile(const std::string& path);
// The same from bytes in memory.
RecoverySnapshot ReadRecoveryBytes(std::span<const std::uint8_t> bytes);

// Reads only the header and the texts, checked by their own checksum. Throws as
// ReadRecoveryFile.
RecoveryInfo ReadRecoveryInfo(const std::string& path);

}  // namespace zil
