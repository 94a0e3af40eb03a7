/*
 * Builds the shared pixel records that bitmaps refer to. MakeImage checks depth and channel masks
 * through CheckImageFormat, sizes rows in 64 bits, writes an info header with masks and palette
 * into HeaderBlock, and allocates the pixel block unless the image holds run-length data.
 * MakePixelFormat derives masks from bit counts and also supplies the masks CheckImageFormat
 * compares against. EmptyImage gives the one pixel-less record that new and emptied bitmaps share.
 */
#include "core/formats/bitmap/dib_image.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <string>

#include "core/formats/bitmap/graphic_errors.h"

namespace zil {

namespace {

// Stores the value low byte first, so 40 becomes 28 00 00 00; the block must already hold at + 4
// bytes.
void PutLE32(std::vector<std::uint8_t>& block, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) block[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

void PutLE16(std::vector<std::uint8_t>& block, std::size_t at, std::uint16_t value) {
  block[at] = static_cast<std::uint8_t>(value);
  block[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

bool ValidBitCount(std::int32_t bitCount) {
  switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: return true;
    default: return false;
  }
}

}  // namespace

ChannelLevels::ChannelLevels(std::uint32_t mask) : Mask(mask) {
  if (mask == 0) return;
  Shift = std::countr_zero(mask);
  // Levels[v] is v rescaled from 0..top to 0..255 with rounding: mask 0x7C00 gives Shift 10 and
  // top 31, and v = 16 maps to (4080 + 15) / 31 = 132. More than 8 mask bits are capped at 8,
  // which makes Levels the identity.
  const int bits = std::min(std::popcount(mask), 8);
  const std::uint32_t top = (1u << bits) - 1;
  for (std::uint32_t v = 0; v <= top; ++v) Levels[v] = static_cast<std::uint8_t>((v * 255 + top / 2) / top);
}

ChannelMasks MakePixelFormat(int redBits, int greenBits, int blueBits) {
  // Computed in 64 bits: callers may pass counts that no image accepts.
  auto mask = [](std::int64_t bits, std::int64_t shift) {
    // Blue sits lowest: 5, 6, 5 gives red 0xF800, green 0x07E0 and blue 0x001F. A count of 32 or
    // more gives all ones, and a shift of 32 or more gives 0 instead of an undefined shift.
    const std::uint64_t ones = bits >= 32 ? 0xFFFFFFFFull : (std::uint64_t{1} << bits) - 1;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(shift >= 32 ? 0 : (ones << shift)));
  };
  ChannelMasks format;
  format.RedMask = mask(redBits, greenBits + blueBits);
  format.GreenMask = mask(greenBits, blueBits);
  format.BlueMask = mask(blueBits, 0);
  format.RedBits = redBits;
  format.GreenBits = greenBits;
  format.BlueBits = blueBits;
  // For 5, 6, 5 the shifts are 8, 3, 3, 3, 2, 3; for 8, 8, 8 they are 16, 8, 0, 0, 0, 0, the
  // ChannelMasks defaults.
  format.Shifts[0] = redBits + greenBits + blueBits - 8;
  format.Shifts[1] = greenBits + blueBits - 8;
  format.Shifts[2] = 8 - blueBits;
  format.Shifts[3] = 8 - redBits;
  format.Shifts[4] = 8 - greenBits;
  format.Shifts[5] = 8 - blueBits;
  return format;
}

void CheckImageFormat(std::int32_t bitCount, const ChannelMasks& format) {
  if (!ValidBitCount(bitCount)) {
    throw InvalidGraphicOperationError("Bitcount in invalid (" + std::to_string(bitCount) + ")");
  }
  // Only the three masks are compared, not bit counts or shifts, so palette depths must still
  // carry the 8-8-8 masks.
  const bool accepted = bitCount == 16
                            ? format.SameMasks(MakePixelFormat(5, 5, 5)) || format.SameMasks(MakePixelFormat(5, 6, 5))
                            : format.SameMasks(MakePixelFormat(8, 8, 8));
  if (!accepted) throw InvalidGraphicOperationError("PixelFormat in invalid");
}

std::shared_ptr<DibSharedImage> MakeImage(std::int32_t width, std::int32_t height, std::int32_t bitCount,
                                          const ChannelMasks& format, const ColorTable& colors, bool memoryImage,
                                          bool compressed, NewPixels pixels) {
  CheckImageFormat(bitCount, format);
  const std::int64_t rowBytes = RowBytesFor(width, bitCount);
  // Width 100 at 24 bits gives (2400 + 31) / 32 * 4 = 300 row bytes. A zero width or height passes
  // this check and gives Size 0.
  if (width < 0 || height < 0 || rowBytes > kMaxImageBytes || rowBytes * height > kMaxImageBytes) {
    throw OutOfResourcesError("DIB cannot be made");
  }

  auto image = std::make_shared<DibSharedImage>();
  image->BitCount = bitCount;
  image->Width = width;
  image->Height = height;
  image->RowBytes = static_cast<std::int32_t>(rowBytes);
  image->Size = rowBytes * height;
  image->PixelFormat = format;
  image->PaletteCount = bitCount <= 8 ? (1 << bitCount) : 0;

  const bool masks = bitCount == 16 || bitCount == 32;
  // Compression is 3 whenever masks follow, 2 or 1 for 4- or 8-bit run-length data, and 0
  // otherwise; `compressed` is ignored at other depths.
  std::uint32_t compression = 0;
  if (masks) {
    compression = 3;
  } else if (compressed && bitCount == 4) {
    compression = 2;
  } else if (compressed && bitCount == 8) {
    compression = 1;
  }
  // The masks fill bytes 40 to 51 after the 40-byte header, which moves the colour table to 52.
  image->ColorPosition = masks ? 52 : 40;
  image->HeaderBlock.assign(static_cast<std::size_t>(image->ColorPosition + 4 * image->PaletteCount), 0);
  auto& header = image->HeaderBlock;
  PutLE32(header, 0, 40);
  PutLE32(header, 4, static_cast<std::uint32_t>(width));
  PutLE32(header, 8, static_cast<std::uint32_t>(height));
  PutLE16(header, 12, 1);
  PutLE16(header, 14, static_cast<std::uint16_t>(bitCount));
  PutLE32(header, 16, compression);
  PutLE32(header, 20, static_cast<std::uint32_t>(image->Size));
  if (masks) {
    PutLE32(header, 40, static_cast<std::uint32_t>(format.RedMask));
    PutLE32(header, 44, static_cast<std::uint32_t>(format.GreenMask));
    PutLE32(header, 48, static_cast<std::uint32_t>(format.BlueMask));
  }

  // Colors keeps all 256 entries, but the header gets only the first PaletteCount of them: 1024
  // bytes for 8 bits, none for 16 to 32 bits.
  image->Colors = colors;
  std::memcpy(header.data() + image->ColorPosition, colors.data(), static_cast<std::size_t>(4 * image->PaletteCount));

  image->Compressed = compression == 1 || compression == 2;
  image->MemoryImage = memoryImage || image->Compressed;
  // Zero-filled for both kinds: a system image must start at 0, and a memory
  // image's bytes are then never read uninitialised. A reader that is about to
  // write every byte asks for the block alone.
  if (!image->Compressed && image->Size > 0) {
    try {
      if (pixels == NewPixels::Zeroed) {
        image->PixelData.assign(static_cast<std::size_t>(image->Size), 0);
      } else {
        // The default-init allocator leaves these bytes unset, so the caller must write every one.
        image->PixelData.resize(static_cast<std::size_t>(image->Size));
      }
    } catch (const std::bad_alloc&) {
      throw OutOfResourcesError("DIB cannot be made");  // a size within bounds that memory cannot hold
    }
  }
  image->PaletteChanged = true;
  return image;
}

const std::shared_ptr<DibSharedImage>& EmptyImage() {
  // Built once, on first use. Its size fields stay 0, so it has no pixels; entry i of its palette
  // is (i, i, i, 0).
  static const std::shared_ptr<DibSharedImage> empty = [] {
    auto image = std::make_shared<DibSharedImage>();
    for (std::size_t i = 0; i < 256; ++i) {
      image->Colors[i * 4] = image->Colors[i * 4 + 1] = image->Colors[i * 4 + 2] = static_cast<std::uint8_t>(i);
      image->Colors[i * 4 + 3] = 0;
    }
    image->PixelFormat = MakePixelFormat(8, 8, 8);
    image->MemoryImage = true;
    return image;
  }();
  return empty;
}

}  // namespace zil
