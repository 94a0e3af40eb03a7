#pragma once
// How zil saves a library: as the core saves it, but never over the index file of another
// library in that folder (ten.zil and ten.v2.zil share ten.ZIX) unless `zil --force` asked.
#include <string>

#include "core/document/image_library.h"

namespace zil::cli {

// What `zil --force` sets for the run: replacing another library's index is allowed.
void AllowReplacingOtherIndexes();

// SaveLibrary, after refusing (Error, naming both files) to replace the index of another
// library file.
void SaveLibraryFile(const std::string& path, const ImageLibrary& doc);

}  // namespace zil::cli
