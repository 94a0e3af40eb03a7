// Transparency in indexed PNG files: the files written make index 0 fully transparent in
// a tRNS chunk, and the reader gives the alphas of a picture's palette entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/formats/png/png_file.h"
#include "support/library_builders.h"
#include "support/png_test_util.h"
#include "support/temp_folder.h"

namespace zil {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Where the chunk of `type` starts in `png` (its length field), or npos.
std::size_t ChunkAt(const Bytes& png, const char* type) {
  const auto found = std::search(png.begin(), png.end(), type, type + 4);
  return found == png.end() ? std::string::npos : static_cast<std::size_t>(found - png.begin()) - 4;
}

TEST(PngTransparencyTest, WrittenPicturesMakeIndexZeroTransparentAndTheRestOpaque) {
  const ImageEntry sprite = test_support::EntryFromRows({{0, 1, 2, 3}, {252, 0, 52, 255}}, 0, 0);
  const Bytes png = EncodePng8(4, 2, sprite.Pixels.data(), 4, test_support::PatternPalette(), PngGrab{1, 2});
  // One alpha, 0, for index 0: the entries after the chunk's end are opaque.
  const std::size_t trns = ChunkAt(png, "tRNS");
  ASSERT_NE(trns, std::string::npos);
  EXPECT_EQ(Bytes(png.begin() + static_cast<std::ptrdiff_t>(trns), png.begin() + static_cast<std::ptrdiff_t>(trns + 9)),
            (Bytes{0, 0, 0, 1, 't', 'R', 'N', 'S', 0}));
  EXPECT_LT(ChunkAt(png, "PLTE"), trns);
  EXPECT_LT(trns, ChunkAt(png, "IDAT"));

  const PngReader reader(png);
  ASSERT_TRUE(reader.ColourAlphas().has_value());
  std::array<std::uint8_t, 256> expected;
  expected.fill(255);
  expected[0] = 0;
  EXPECT_EQ(*reader.ColourAlphas(), expected);
}

TEST(PngTransparencyTest, ReaderGivesTheAlphasOfIndexedPicturesOnly) {
  struct Case {
    const char* Name;
    int ColourType;
    std::vector<png_byte> Alphas;  // of the tRNS chunk, none when empty
    bool HasAlphas;
  };
  const Case cases[] = {
      {"indexed without tRNS", PNG_COLOR_TYPE_PALETTE, {}, false},
      {"indexed, a short tRNS", PNG_COLOR_TYPE_PALETTE, {10, 0, 200}, true},
      {"grey", PNG_COLOR_TYPE_GRAY, {}, false},
  };
  test_support::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    testing_png::PngDescription description;
    description.Width = 4;
    description.Height = 1;
    description.ColourType = c.ColourType;
    description.Samples = {0, 1, 2, 3};
    if (c.ColourType == PNG_COLOR_TYPE_PALETTE) description.Colours.assign(4, png_color{1, 2, 3});
    description.ColourAlphas = c.Alphas;
    ASSERT_TRUE(testing_png::WritePng(folder.Path("picture.png"), description));
    const Bytes bytes = test_support::ReadAll(folder.Path("picture.png"));
    const PngReader reader(bytes);
    ASSERT_EQ(reader.ColourAlphas().has_value(), c.HasAlphas);
    if (!c.HasAlphas) continue;
    std::array<std::uint8_t, 256> expected;
    expected.fill(255);
    std::copy(c.Alphas.begin(), c.Alphas.end(), expected.begin());
    EXPECT_EQ(*reader.ColourAlphas(), expected);
  }
}

}  // namespace
}  // namespace zil
