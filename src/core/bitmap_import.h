#pragma once
// Turning a bitmap file into one image entry of a library.
#include <stdexcept>
#include <string>

#include "core/image_library.h"

namespace zil {

// The transparent index a new image list window starts with.
constexpr int kDefaultTransparentIndex = 252;
// Offsets every imported image starts with.
constexpr std::int16_t kImportedPX = 7;
constexpr std::int16_t kImportedPY = -44;

// A bitmap that reads fine but cannot become a library image (too deep, too large).
class EImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Appends the picture of the bitmap file at `path` to `doc` as one entry, and lets the
// file's colour entries replace the first entries of the palette.
// Pixels of index `transparentIndex` become 0 and pixels that were 0 become 52
// (no substitution when the index is 0). Returns false, changing nothing, when no
// file exists at `path`. Raises the bitmap reader's errors or EImportError, and then
// the document is exactly as it was.
bool ImportBitmapFile(ImageLibrary& doc, const std::string& path, int transparentIndex);

}  // namespace zil
