/*
 * Builds a complete uncompressed 8-bit bitmap file in memory. The headers and the palette go at
 * fixed places, and the pixel rows are copied into a zero-filled buffer, so row padding and the
 * reserved and unused fields need no writes of their own.
 */
#include "core/formats/bitmap/bitmap_writer.h"

#include <cstring>
#include <limits>

namespace zil {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40;
// Pixels start right after the palette, so this one constant is both the offset field's value and
// the place of the first row.
constexpr std::size_t kPixelOffset = kFileHeaderBytes + kInfoHeaderBytes + kPaletteBytes;  // 1078
constexpr std::uint32_t kPixelsPerMetre = 2835;                                            // 72 dots per inch

// Little-endian stores with the lowest byte first, as the format needs, whatever the host's byte
// order.
void Put16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<std::uint8_t> EncodeBitmap8(int width, int height, const std::uint8_t* pixels, int rowStride,
                                        const PaletteBytes& palette) {
  if (width < 0 || height < 0) return {};
  const bool hasPixels = width > 0 && height > 0;
  // Only a 0-wide or 0-high picture may come without pixels, because its loop below never reads
  // them.
  if (hasPixels && (pixels == nullptr || rowStride < width)) return {};

  // Computed in 64 bits: RowStride(int) would overflow for very wide pictures.
  const std::uint64_t paddedRow = (static_cast<std::uint64_t>(width) + 3) / 4 * 4;
  // Worked example: width 5 gives (5+3)/4*4 = 8 bytes per row, and 3 rows give 24 image bytes, so
  // the file is 1078 + 24 = 1102 bytes.
  const std::uint64_t imageBytes = paddedRow * static_cast<std::uint64_t>(height);
  const std::uint64_t fileBytes = kPixelOffset + imageBytes;
  // The file-size field holds 32 bits, so a larger file could not state its own length.
  if (fileBytes > std::numeric_limits<std::uint32_t>::max()) return {};

  std::vector<std::uint8_t> out(static_cast<std::size_t>(fileBytes), 0);
  std::uint8_t* p = out.data();
  p[0] = 'B';
  p[1] = 'M';
  Put32(p + 2, static_cast<std::uint32_t>(fileBytes));
  // Bytes 6-9 are reserved and stay zero.
  Put32(p + 10, static_cast<std::uint32_t>(kPixelOffset));

  std::uint8_t* info = p + kFileHeaderBytes;
  Put32(info + 0, static_cast<std::uint32_t>(kInfoHeaderBytes));
  Put32(info + 4, static_cast<std::uint32_t>(width));
  // With a positive height the rows are stored bottom-up, matching `pixels`, whose bottom row
  // comes first, so rows are copied in order without flipping.
  Put32(info + 8, static_cast<std::uint32_t>(height));
  Put16(info + 12, 1);  // planes
  Put16(info + 14, 8);  // bits per pixel
  Put32(info + 16, 0);  // no compression
  Put32(info + 20, static_cast<std::uint32_t>(imageBytes));
  Put32(info + 24, kPixelsPerMetre);
  Put32(info + 28, kPixelsPerMetre);
  Put32(info + 32, 256);  // colours used
  Put32(info + 36, 0);    // all colours important

  std::memcpy(p + kFileHeaderBytes + kInfoHeaderBytes, palette.data(), kPaletteBytes);

  if (hasPixels) {
    std::uint8_t* row = p + kPixelOffset;
    // The source moves by rowStride per row and the destination by paddedRow. Only `width` bytes
    // are copied from each row, so stride bytes past the width are never read.
    for (int y = 0; y < height; ++y) {
      std::memcpy(row, pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowStride),
                  static_cast<std::size_t>(width));
      row += paddedRow;  // padding bytes were zeroed with the buffer
    }
  }
  return out;
}

}  // namespace zil
