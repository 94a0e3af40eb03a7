#pragma once
// What a recovery file keeps of one document: what the question about restoring shows,
// and the library itself.
#include <cstdint>
#include <optional>
#include <string>

#include "core/document/image_library.h"
#include "core/file_access/file_identity.h"
#include "core/support/error.h"

namespace zil {

struct RecoveryInfo {
  std::string Caption;          // the window caption, UTF-8
  std::string OriginalPath;     // the library file it came from; empty for a new library
  std::int64_t LastChange = 0;  // seconds since 1970-01-01 UTC
  // The library file at OriginalPath as the document last read or wrote it, so that a save
  // of the restored work can tell whether another program has changed the file since.
  std::optional<FileIdentity> OriginalFile;
};

// A document as it goes into a recovery file and comes out of one. Writing reads it only,
// so a copy made on the window's thread can be written on another one.
struct RecoverySnapshot {
  RecoveryInfo Info;
  ImageLibrary Library;
};

// A recovery file that cannot be read: what() is "cannot restore PATH: REASON" (only
// REASON for one read from memory).
class RecoveryFileError : public Error {
 public:
  using Error::Error;
};

}  // namespace zil
