#pragma once
// The pixel record that bitmaps share by reference, and how one is made.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/document/image_entry.h"
#include "core/support/default_init_allocator.h"

namespace zil {

using ColorTable = std::array<std::uint8_t, 1024>;        // blue, green, red, reserved
using DeviceColorTable = std::array<std::uint32_t, 256>;  // 0x00RRGGBB

// How red, green and blue are packed in 16- and 32-bit pixels.
struct ChannelMasks {
  std::int32_t RedMask = 0xFF0000, GreenMask = 0xFF00, BlueMask = 0xFF;
  std::int32_t RedBits = 8, GreenBits = 8, BlueBits = 8;
  std::int32_t Shifts[6] = {16, 8, 0, 0, 0, 0};
  bool SameMasks(const ChannelMasks& other) const {
    return RedMask == other.RedMask && GreenMask == other.GreenMask && BlueMask == other.BlueMask;
  }
};
// The format built from three bit counts (red mask shifted by g + b, green by b).
ChannelMasks MakePixelFormat(int redBits, int greenBits, int blueBits);

// Expands one channel of a 16-bit pixel, given by its mask, to 0..255, as a table over
// the channel's values.
struct ChannelLevels {
  std::uint32_t Mask = 0;
  int Shift = 0;
  std::array<std::uint8_t, 256> Levels{};

  explicit ChannelLevels(std::uint32_t mask);
  std::uint8_t operator()(std::uint32_t pixel) const { return Levels[((pixel & Mask) >> Shift) & 0xFF]; }
};

// A bitmap's own pixel block, written in place. Not zeroed on resize: callers fill every byte.
using DibBytes = std::vector<std::uint8_t, DefaultInitAllocator<std::uint8_t>>;

// What the fourth byte of a 32-bit pixel holds, as the bitmap file's alpha mask says:
// Unstated when the file gives no alpha mask (its readers then judge by the pixels).
enum class AlphaUse { Unstated, None, FourthByte };

struct DibSharedImage {
  std::int32_t BitCount = 0;              // 0 for an image without pixels
  std::vector<std::uint8_t> HeaderBlock;  // info header, masks, palette-count colours
  bool PaletteChanged = true;
  ColorTable Colors{};
  std::int32_t ColorPosition = 40;
  bool Compressed = false;  // Pixels hold 8- or 4-bit run-length data
  bool MemoryImage = true;  // false for a drawable (system) image
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t RowBytes = 0;
  std::int32_t PaletteCount = 0;
  std::int64_t Size = 0;  // RowBytes * Height; 0 means no pixels
  DibBytes PixelData;     // owns the pixels (or the run-length data)
  ChannelMasks PixelFormat{};
  std::shared_ptr<const DeviceColorTable> PaletteHandle;
  std::int32_t FileColorCount = 0;      // colour entries the bitmap file held (0..256); 0 if not read from a file
  AlphaUse Alpha = AlphaUse::Unstated;  // of a picture read from a 32-bit bitmap file

  std::uint8_t* Pixels() { return PixelData.empty() ? nullptr : PixelData.data(); }
  std::uint8_t* TopRow() { return Size > 0 ? Pixels() + static_cast<std::int64_t>(Height - 1) * RowBytes : nullptr; }
};

// The largest pixel block (RowBytes * Height) an image may have.
inline constexpr std::int64_t kMaxImageBytes = std::int64_t{1} << 31;

// Bytes per pixel row, ((width * bitCount + 31) div 32) * 4, in 64 bits so that
// absurd widths can be refused instead of overflowing.
constexpr std::int64_t RowBytesFor(std::int64_t width, std::int64_t bitCount) {
  return (width * bitCount + 31) / 32 * 4;
}

// Raises "Bitcount in invalid (%d)" or "PixelFormat in invalid" when no image of
// this depth and format can be made: 1, 4, 8, 24 and 32 bits take the 8-8-8
// format, 16 bits 5-5-5 or 5-6-5.
void CheckImageFormat(std::int32_t bitCount, const ChannelMasks& format);

// Makes a new image (raises "Bitcount in invalid (%d)" or "PixelFormat in invalid").
// A system image's new pixels are zero; an uncompressed memory image's are undefined;
// a compressed image gets no pixel block (the reader supplies its data).
// A width or height of 0 gives an image without pixels (Size 0), of either kind.
// A negative size, one above kMaxImageBytes, or one that memory cannot be had for,
// raises "DIB cannot be made".
enum class NewPixels { Zeroed, Unset };
std::shared_ptr<DibSharedImage> MakeImage(std::int32_t width, std::int32_t height, std::int32_t bitCount,
                                          const ChannelMasks& format, const ColorTable& colors, bool memoryImage,
                                          bool compressed, NewPixels pixels = NewPixels::Zeroed);

// The process-wide image without pixels that new and emptied bitmaps refer to.
const std::shared_ptr<DibSharedImage>& EmptyImage();

}  // namespace zil
