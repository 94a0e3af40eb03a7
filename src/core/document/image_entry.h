#pragma once
// One image of a library: an 8-bit paletted picture with its drawing offsets.
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/document/pixel_builder.h"
#include "core/document/shared_pixels.h"

namespace zil {

// Bytes per pixel row of an 8-bit image: the width rounded up to a multiple of 4.
constexpr int RowStride(int width) { return ((width * 8 + 31) / 32) * 4; }

// Palette indices, rows bottom-up: immutable bytes that copies of an entry share.
// Written through a PixelBuilder.
using PixelBytes = SharedPixels;

// 256 colours of blue, green, red, reserved.
constexpr std::size_t kPaletteBytes = 1024;
using PaletteBytes = std::array<std::uint8_t, kPaletteBytes>;

struct ImageEntry {
  // These four fields, in this order, are the 8-byte image header of the library file.
  std::int16_t Width = 0;
  std::int16_t Height = 0;
  std::int16_t PX = 0;
  std::int16_t PY = 0;
  PixelBytes Pixels;  // RowStride(Width) * Height bytes, bottom row first; shared by copies

  // Size the pixel buffer should have for the current width and height.
  std::size_t PixelSize() const {
    if (Width <= 0 || Height <= 0) return 0;
    return static_cast<std::size_t>(RowStride(Width)) * static_cast<std::size_t>(Height);
  }
};

}  // namespace zil
