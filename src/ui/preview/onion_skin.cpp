/*
 * Picks the neighbouring frames an onion skin draws and recolours a palette for each: OnionFrames
 * orders their indices by distance, and OnionPalette tints and fades a copy of the palette for one
 * distance.
 */
#include "ui/preview/onion_skin.h"

#include <algorithm>
#include <cstdlib>

namespace zil::ui {

std::vector<OnionFrame> OnionFrames(int current, int count, int depth) {
  std::vector<OnionFrame> frames;
  if (current < 0 || current >= count) return frames;
  // Current 1 of 3 with depth 5: depth is cut to 3, distances 3 and 2 fall outside the list, and
  // distance 1 gives frame 0 then frame 2.
  for (int distance = std::clamp(depth, 1, kMaxOnionDepth); distance >= 1; --distance) {
    if (current - distance >= 0) frames.push_back({current - distance, -distance});
    if (current + distance < count) frames.push_back({current + distance, distance});
  }
  return frames;
}

PaletteBytes OnionPalette(const PaletteBytes& palette, int distance, QRgb background) {
  const QRgb tint = distance < 0 ? kOnionEarlierTint : kOnionLaterTint;
  const int fade = std::min(std::abs(distance), kMaxOnionDepth);  // quarters towards the background
  // Entries are blue, green, red, reserved.
  const int tintChannels[3] = {qBlue(tint), qGreen(tint), qRed(tint)};
  const int backChannels[3] = {qBlue(background), qGreen(background), qRed(background)};
  PaletteBytes tinted = palette;
  for (std::size_t entry = 0; entry < palette.size(); entry += 4) {
    if (palette[entry] == 0 && palette[entry + 1] == 0 && palette[entry + 2] == 0) continue;
    for (std::size_t c = 0; c < 3; ++c) {
      const int halfway = (palette[entry + c] + tintChannels[c] + 1) / 2;
      // Channel 200 with tint 255 at distance 1 over a black background: halfway is (200 + 255 +
      // 1) / 2 = 228, then (228 * 3 + 2) / 4 = 171.
      tinted[entry + c] = static_cast<std::uint8_t>((halfway * (4 - fade) + backChannels[c] * fade + 2) / 4);
    }
  }
  return tinted;
}

}  // namespace zil::ui
