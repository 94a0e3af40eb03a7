/*
 * Saves a library through SaveLibrary, but first refuses when its index file already belongs to
 * another library. A run-wide flag, set by AllowReplacingOtherIndexes, skips that check.
 */
#include "cli/library_saving.h"

#include "core/file_access/file_path.h"
#include "core/formats/library/library_file.h"
#include "core/support/error.h"

namespace zil::cli {

namespace {

bool replaceOtherIndexes = false;

}  // namespace

void AllowReplacingOtherIndexes() { replaceOtherIndexes = true; }

void SaveLibraryFile(const std::string& path, const ImageLibrary& doc) {
  if (!replaceOtherIndexes) {
    // An empty name means the index belongs to no other library, so the save goes ahead.
    if (const std::string other = OtherLibraryOfIndex(path); !other.empty()) {
      throw Error("cannot save " + path + ": its index file " + IndexFilePath(path) + " is the index of " + other +
                  " (use 'zil --force' to replace it)");
    }
  }
  SaveLibrary(path, doc);
}

}  // namespace zil::cli
