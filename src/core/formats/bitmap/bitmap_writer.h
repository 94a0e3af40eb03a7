#pragma once
// Writing 8-bit paletted pictures as uncompressed Windows bitmap files.
#include <cstdint>
#include <vector>

#include "core/document/image_entry.h"

namespace zil {

// The bytes of an uncompressed 8-bit bitmap file: 14-byte file header, 40-byte info
// header (positive height, so rows run bottom-up), the 1024 palette bytes as they are,
// then `height` rows each padded with zeros to a multiple of 4 bytes. `pixels` holds
// the bottom row first and `rowStride` bytes lie from one row to the next; each row
// supplies `width` bytes. A 0-wide or 0-high picture gives headers and palette only.
// Empty result when the arguments are unusable (negative sizes, a stride shorter than
// the width, no pixels for a non-empty picture, or a file too large for the format).
std::vector<std::uint8_t> EncodeBitmap8(int width, int height, const std::uint8_t* pixels, int rowStride,
                                        const PaletteBytes& palette);

}  // namespace zil
