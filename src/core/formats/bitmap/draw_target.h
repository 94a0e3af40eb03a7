#pragma once
// A 32-bit pixel surface that pictures draw into: the grid's cell canvas and the
// preview's off-screen surfaces. Pixels are 0x00RRGGBB, so black is device value 0.
#include <cstdint>

namespace zil {

struct Rect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

struct DrawTarget {
  std::uint32_t* Bits = nullptr;  // top row first
  int Width = 0;
  int Height = 0;
  int Stride = 0;  // pixels from one row to the next
  // Drawing never touches pixels outside this rectangle (clipped to the surface).
  Rect Clip{0, 0, 1 << 30, 1 << 30};

  std::uint32_t* Row(int y) const { return Bits + static_cast<long>(y) * Stride; }
};

// The device value of a colour of the palette layout (blue, green, red, reserved).
constexpr std::uint32_t DeviceColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | std::uint32_t{blue};
}

}  // namespace zil
