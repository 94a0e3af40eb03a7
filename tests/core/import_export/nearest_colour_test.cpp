#include "core/import_export/nearest_colour.h"

#include <gtest/gtest.h>

#include <random>

namespace zil {
namespace {

// The rule written out plainly: least squared distance, first index among equals, 0 never.
std::uint8_t Slowest(const PaletteBytes& palette, std::uint32_t rgb) {
  const int r = static_cast<int>(rgb >> 16 & 0xFF);
  const int g = static_cast<int>(rgb >> 8 & 0xFF);
  const int b = static_cast<int>(rgb & 0xFF);
  int best = 1 << 30;
  int index = 1;
  for (int i = 1; i < 256; ++i) {
    const int dr = palette[static_cast<std::size_t>(i) * 4 + 2] - r;
    const int dg = palette[static_cast<std::size_t>(i) * 4 + 1] - g;
    const int db = palette[static_cast<std::size_t>(i) * 4] - b;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < best) {
      best = distance;
      index = i;
    }
  }
  return static_cast<std::uint8_t>(index);
}

std::uint32_t ColourOf(const PaletteBytes& palette, int i) {
  const std::size_t at = static_cast<std::size_t>(i) * 4;
  return (std::uint32_t{palette[at + 2]} << 16) | (std::uint32_t{palette[at + 1]} << 8) | palette[at];
}

TEST(NearestColourTest, AgreesWithTheRuleOnManyPalettesAndColours) {
  std::mt19937 random(12345);
  // Random colours; few distinct values (many ties and repeated colours); all one colour.
  for (const int levels : {256, 4, 1}) {
    SCOPED_TRACE("levels " + std::to_string(levels));
    PaletteBytes palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
      const unsigned level = random() % static_cast<unsigned>(levels);
      palette[i] = static_cast<std::uint8_t>(level * (255 / std::max(levels - 1, 1)));
    }
    NearestColourMap map(palette);
    // Every palette colour of 1 to 255 gets its first index there, exactly; 0 is never chosen.
    for (int i = 0; i < 256; ++i) {
      const std::uint32_t colour = ColourOf(palette, i);
      ASSERT_EQ(map.Nearest(colour), Slowest(palette, colour)) << i;
      ASSERT_GE(map.Nearest(colour), 1);
      if (i == 0) continue;
      ASSERT_LE(map.Nearest(colour), i);
      ASSERT_EQ(ColourOf(palette, map.Nearest(colour)), colour);
    }
    // Many more colours than the memory of answers has places, each asked twice.
    std::vector<std::uint32_t> colours;
    for (int i = 0; i < 70000; ++i) colours.push_back(random() & 0xFFFFFF);
    for (int round = 0; round < 2; ++round) {
      for (const std::uint32_t colour : colours) ASSERT_EQ(map.Nearest(colour), Slowest(palette, colour)) << colour;
    }
  }
}

TEST(NearestColourTest, RowsTurnTransparentPixelsIntoZero) {
  PaletteBytes palette{};
  for (std::size_t i = 0; i < 256; ++i) {
    palette[i * 4] = palette[i * 4 + 1] = palette[i * 4 + 2] = static_cast<std::uint8_t>(255 - i);
  }
  NearestColourMap& map = NearestColourMapFor(palette);
  EXPECT_EQ(&NearestColourMapFor(palette), &map);  // the same palette keeps its map
  const std::uint32_t pixels[] = {0xFFFFFF, 0xFFFFFF, kTransparentPixel, 0x000000, kTransparentPixel, 0x101010};
  std::uint8_t out[6] = {};
  map.MapRow(6, out, [&](int x) { return pixels[x]; });
  // White is colour 0 here, but an opaque pixel never takes index 0: it takes 1, the nearest drawn colour.
  EXPECT_EQ(std::vector<std::uint8_t>(out, out + 6), (std::vector<std::uint8_t>{1, 1, 0, 255, 0, 239}));
}

}  // namespace
}  // namespace zil
