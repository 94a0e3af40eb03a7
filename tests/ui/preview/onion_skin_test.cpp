// The onion skin's frames and colours.
#include "ui/preview/onion_skin.h"

#include <gtest/gtest.h>

#include <vector>

namespace zil::ui {
namespace {

TEST(OnionSkinTest, FramesAroundTheCurrentOneFarthestFirstWithoutWrapping) {
  const struct {
    int current, count, depth;
    std::vector<OnionFrame> frames;
  } cases[] = {
      {5, 10, 1, {{4, -1}, {6, 1}}},
      {5, 10, 3, {{2, -3}, {8, 3}, {3, -2}, {7, 2}, {4, -1}, {6, 1}}},
      {0, 10, 2, {{2, 2}, {1, 1}}},    // nothing before the first
      {9, 10, 2, {{7, -2}, {8, -1}}},  // nothing after the last
      {0, 1, 3, {}},
      {5, 10, 9, {{2, -3}, {8, 3}, {3, -2}, {7, 2}, {4, -1}, {6, 1}}},  // the depth cut to 3
      {5, 10, 0, {{4, -1}, {6, 1}}},
      {4, 4, 1, {}},  // an empty cell: no current image
      {-1, 4, 1, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OnionFrames(c.current, c.count, c.depth), c.frames) << c.current << " " << c.count << " " << c.depth;
  }
}

TEST(OnionSkinTest, ColoursTurnToTheTintOfTheirSideAndFadeIntoTheBackground) {
  PaletteBytes palette{};
  auto set = [&](int index, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    palette[index * 4] = b;
    palette[index * 4 + 1] = g;
    palette[index * 4 + 2] = r;
    palette[index * 4 + 3] = 7;  // the reserved byte is kept
  };
  set(1, 255, 0, 0);
  set(2, 1, 1, 1);
  set(3, 0, 0, 0);  // black at any index stays black: transparent
  auto rgb = [](const PaletteBytes& p, int index) {
    return qRgb(p[index * 4 + 2], p[index * 4 + 1], p[index * 4]) & 0xFFFFFFu;
  };
  const struct {
    int distance;
    QRgb background;
    QRgb one, two;
  } cases[] = {
      {-1, qRgb(0, 0, 255), 0xBF0040, 0x600141},  // halfway to red, a quarter into blue
      {1, qRgb(0, 0, 255), 0x6000A0, 0x0101A0},   // halfway to blue, a quarter into blue
      {-2, qRgb(0, 0, 255), 0x800080, 0x400180},
      {2, qRgb(0, 0, 255), 0x4000C0, 0x0101C0},
      {-3, qRgb(0, 0, 0), 0x400000, 0x200000},  // on black, even the darkest colour keeps some tint
      {3, qRgb(0, 0, 0), 0x200020, 0x000020},
      {-7, qRgb(0, 0, 0), 0x400000, 0x200000},  // faded no further than three frames
  };
  for (const auto& c : cases) {
    const PaletteBytes tinted = OnionPalette(palette, c.distance, c.background);
    EXPECT_EQ(rgb(tinted, 1), c.one) << c.distance;
    EXPECT_EQ(rgb(tinted, 2), c.two) << c.distance;
    EXPECT_EQ(rgb(tinted, 3), 0u) << c.distance;
    EXPECT_EQ(rgb(tinted, 0), 0u) << c.distance;
    EXPECT_EQ(tinted[1 * 4 + 3], 7) << c.distance;
  }
}

}  // namespace
}  // namespace zil::ui
