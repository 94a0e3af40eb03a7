#include "core/import_export/nearest_colour.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

namespace zil {

NearestColourMap::NearestColourMap(const PaletteBytes& palette)
    : palette_(palette),
      boxes_(std::size_t{1} << (3 * kBoxBits)),
      keys_(std::size_t{1} << kCacheBits, 0),
      values_(std::size_t{1} << kCacheBits, 0) {
  for (std::size_t i = 0; i < 256; ++i) {
    blue_[i] = palette[i * 4];
    green_[i] = palette[i * 4 + 1];
    red_[i] = palette[i * 4 + 2];
  }
}

// The candidates of a box: every entry whose least distance to the box is at most the
// smallest greatest distance of any entry to it. The nearest entry of a colour in the
// box is never farther than that bound, so it (and every entry as near) is among them.
void NearestColourMap::FindCandidates(Box& box, std::uint32_t rgb) {
  constexpr std::uint32_t kLowBits = 8 - kBoxBits;
  const int low[3] = {static_cast<int>((rgb >> 16 & 0xFF) >> kLowBits << kLowBits),
                      static_cast<int>((rgb >> 8 & 0xFF) >> kLowBits << kLowBits),
                      static_cast<int>((rgb & 0xFF) >> kLowBits << kLowBits)};
  // Written as plain loops over the channel arrays, without branches, so that the
  // compiler measures many entries at a time.
  std::array<std::int32_t, 256> least{};
  std::array<std::int32_t, 256> most{};
  const std::array<std::int32_t, 256>* channels[3] = {&red_, &green_, &blue_};
  for (int c = 0; c < 3; ++c) {
    const std::array<std::int32_t, 256>& values = *channels[c];
    const int lo = low[c];
    const int hi = lo + kBoxSide - 1;
    for (std::size_t i = 0; i < 256; ++i) {
      const std::int32_t value = values[i];
      const std::int32_t inside = std::max(lo - value, 0) + std::max(value - hi, 0);
      const std::int32_t outside = std::max(value - lo, hi - value);
      least[i] += inside * inside;
      most[i] += outside * outside;
    }
  }
  std::int32_t bound = INT32_MAX;
  for (std::size_t i = kFirstColour; i < 256; ++i) bound = std::min(bound, most[i]);
  const std::size_t first = candidates_.size();
  for (std::size_t i = kFirstColour; i < 256; ++i) {
    if (least[i] <= bound) candidates_.push_back(static_cast<std::uint8_t>(i));
  }
  box.First = static_cast<std::uint32_t>(first);
  box.Count = static_cast<std::uint16_t>(candidates_.size() - first);
  box.Few = 0;
  for (int n = 0; n < kFew; ++n) {
    const std::uint32_t index = candidates_[first + (n < box.Count ? static_cast<std::size_t>(n) : 0)];
    box.Few |= index << (8 * n);
  }
}

std::uint8_t NearestColourMap::Search(std::uint32_t rgb) {
  Box& box = BoxOf(rgb);
  if (box.Count == 0) FindCandidates(box, rgb);
  return Measure(box, rgb);
}

std::uint8_t NearestColourMap::Measure(const Box& box, std::uint32_t rgb) const {
  const int red = static_cast<int>(rgb >> 16 & 0xFF);
  const int green = static_cast<int>(rgb >> 8 & 0xFF);
  const int blue = static_cast<int>(rgb & 0xFF);
  std::uint32_t best = UINT32_MAX;
  const std::uint8_t* candidate = candidates_.data() + box.First;
  for (int n = 0; n < box.Count; ++n) best = std::min(best, Ranked(candidate[n], red, green, blue));
  return static_cast<std::uint8_t>(best & 0xFF);
}

NearestColourMap& NearestColourMapFor(const PaletteBytes& palette) {
  thread_local std::unique_ptr<NearestColourMap> map;
  if (!map || map->Palette() != palette) map = std::make_unique<NearestColourMap>(palette);
  return *map;
}

}  // namespace zil
