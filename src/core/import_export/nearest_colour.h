#pragma once
// Mapping true colours onto a 256-colour palette: each colour becomes the index, among
// 1 to 255, of the palette colour at the least squared red-green-blue distance, the
// lowest such index when several are equally near (so a colour entries 1 to 255 hold
// maps, exactly, to the first entry holding it). Index 0 is never an answer: it draws
// nothing, so an opaque pixel that took it would vanish.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "core/document/image_entry.h"

namespace zil {

// A colour as 0x00RRGGBB; this value (never a colour) marks a fully transparent pixel.
constexpr std::uint32_t kTransparentPixel = 0xFF000000u;

class NearestColourMap {
 public:
  explicit NearestColourMap(const PaletteBytes& palette);

  const PaletteBytes& Palette() const { return palette_; }

  // The nearest palette index of `rgb` (0x00RRGGBB). Answers that take more than a few
  // measurements are remembered for the next time.
  std::uint8_t Nearest(std::uint32_t rgb) {
    Box& box = BoxOf(rgb);
    if (box.Count == 0) FindCandidates(box, rgb);
    if (box.Count <= kFew) return MeasureFew(box.Few, rgb);
    const std::uint32_t slot = (rgb * 0x9E3779B1u) >> (32 - kCacheBits);
    if (keys_[slot] == rgb + 1) return values_[slot];
    const std::uint8_t index = Measure(box, rgb);
    keys_[slot] = rgb + 1;
    values_[slot] = index;
    return index;
  }

  // The same without the memory of earlier answers.
  std::uint8_t Search(std::uint32_t rgb);

  // Fills `out[0..width)` with the indices of `pixelAt(x)`, a colour or kTransparentPixel
  // (which becomes index 0). Runs of one colour are looked up once.
  template <typename PixelAt>
  void MapRow(int width, std::uint8_t* out, PixelAt&& pixelAt) {
    std::uint32_t last = kTransparentPixel;
    std::uint8_t lastIndex = 0;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t colour = pixelAt(x);
      if (colour != last) {
        last = colour;
        lastIndex = colour == kTransparentPixel ? 0 : Nearest(colour);
      }
      out[x] = lastIndex;
    }
  }

 private:
  static constexpr int kCacheBits = 16;
  // Colour space is cut into 32 x 32 x 32 boxes (5 bits a channel). Each box keeps the
  // palette entries that can be nearest to some colour inside it, found on first use;
  // a search then only measures those.
  static constexpr int kBoxBits = 5;
  static constexpr int kBoxSide = 1 << (8 - kBoxBits);
  struct Box {
    std::uint32_t Few = 0;    // up to kFew candidates, a byte each, the first repeated
    std::uint32_t First = 0;  // all candidates, into candidates_
    std::uint16_t Count = 0;  // 0: not yet found (every box has at least one)
  };
  static constexpr int kFew = 4;

  // The first index a colour may take (0 is transparent).
  static constexpr std::size_t kFirstColour = 1;
  // Distance and index in one number: the least is the nearest entry, and the lowest
  // index among equally near ones. Distances are below 2^18.
  std::uint32_t Ranked(std::uint32_t index, int red, int green, int blue) const {
    const int dr = red_[index] - red;
    const int dg = green_[index] - green;
    const int db = blue_[index] - blue;
    return (static_cast<std::uint32_t>(dr * dr + dg * dg + db * db) << 8) | index;
  }
  // Measures all four of `few` without a branch: most colours are settled here.
  std::uint8_t MeasureFew(std::uint32_t few, std::uint32_t rgb) const {
    const int red = static_cast<int>(rgb >> 16 & 0xFF);
    const int green = static_cast<int>(rgb >> 8 & 0xFF);
    const int blue = static_cast<int>(rgb & 0xFF);
    const std::uint32_t a = Ranked(few & 0xFF, red, green, blue);
    const std::uint32_t b = Ranked(few >> 8 & 0xFF, red, green, blue);
    const std::uint32_t c = Ranked(few >> 16 & 0xFF, red, green, blue);
    const std::uint32_t d = Ranked(few >> 24, red, green, blue);
    return static_cast<std::uint8_t>(std::min(std::min(a, b), std::min(c, d)) & 0xFF);
  }

  Box& BoxOf(std::uint32_t rgb) {
    constexpr std::uint32_t kLowBits = 8 - kBoxBits;
    const std::uint32_t r = (rgb >> 16 & 0xFF) >> kLowBits;
    const std::uint32_t g = (rgb >> 8 & 0xFF) >> kLowBits;
    const std::uint32_t b = (rgb & 0xFF) >> kLowBits;
    return boxes_[(r << (2 * kBoxBits)) | (g << kBoxBits) | b];
  }
  void FindCandidates(Box& box, std::uint32_t rgb);
  // The nearest of the box's candidates (found already).
  std::uint8_t Measure(const Box& box, std::uint32_t rgb) const;

  PaletteBytes palette_;
  std::array<std::int32_t, 256> red_{}, green_{}, blue_{};
  std::vector<Box> boxes_;
  std::vector<std::uint8_t> candidates_;  // in rising index order within each box
  // A direct-mapped memory of recent answers: key colour + 1 (0: empty), and its index.
  std::vector<std::uint32_t> keys_;
  std::vector<std::uint8_t> values_;
};

// A map for `palette`: the calling thread's last one when its palette is the same (its
// remembered answers stay valid), else a new one in its place.
NearestColourMap& NearestColourMapFor(const PaletteBytes& palette);

}  // namespace zil
