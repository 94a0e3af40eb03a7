// Palette files of every kind read by content and written by name, and images remapped to
// a new palette.
#include "core/formats/palette/palette_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/edits/palette_remap.h"
#include "core/formats/bitmap/bitmap_writer.h"
#include "core/formats/palette/palette_text.h"
#include "core/formats/png/png_file.h"
#include "support/library_builders.h"
#include "support/png_test_util.h"
#include "support/temp_folder.h"

namespace zil {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Red, green and blue held as ints so EXPECT_EQ prints readable values.
struct Rgb {
  int R, G, B;
  bool operator==(const Rgb&) const = default;
};

// Palette entries are 4 bytes, stored blue, green, red and then a fourth byte. For example, entry
// 1 reads bytes 4 to 6 as B, G, R.
Rgb ColourOf(const PaletteBytes& palette, int index) {
  const std::uint8_t* entry = palette.data() + static_cast<std::size_t>(index) * 4;
  return {entry[2], entry[1], entry[0]};
}

Bytes FromText(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::string TextOf(const std::string& path) {
  const auto bytes = test_support::ReadAll(path);
  return std::string(bytes.begin(), bytes.end());
}

// 768 bytes of red, green, blue where colour i is (i, 255 - i, i / 2).
Bytes ColourTable() {
  Bytes bytes;
  for (int i = 0; i < 256; ++i) {
    bytes.push_back(static_cast<std::uint8_t>(i));
    bytes.push_back(static_cast<std::uint8_t>(255 - i));
    bytes.push_back(static_cast<std::uint8_t>(i / 2));
  }
  return bytes;
}

// Appends a big-endian colour count and transparent index, making a 772-byte table. A count of 3
// limits the read to three colours, while a count of 0 still gives 256.
Bytes WithTrailer(Bytes bytes, std::uint16_t count, std::uint16_t transparent) {
  bytes.push_back(static_cast<std::uint8_t>(count >> 8));
  bytes.push_back(static_cast<std::uint8_t>(count));
  bytes.push_back(static_cast<std::uint8_t>(transparent >> 8));
  bytes.push_back(static_cast<std::uint8_t>(transparent));
  return bytes;
}

// A palette text padded with a long third line to exactly 768 bytes.
Bytes TextOf768Bytes() {
  std::string text = "JASC-PAL\n0100\n";
  const std::string colours = "\n10 20 30\n40 50 60\n";
  // The count line is filled with '9's to bring the text to 768 bytes, the size of a raw colour
  // table, so the reader must tell the kinds apart by content. The test expects two colours from
  // it.
  text += std::string(768 - text.size() - colours.size(), '9') + colours;
  return FromText(text);
}

class PaletteFormatsTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const Bytes& bytes) { return folder_.Write(name, bytes); }
  std::string Path(const std::string& name) const { return folder_.Path(name); }

  test_support::TempFolder folder_;
};

TEST_F(PaletteFormatsTest, EachKindGivesItsColours) {
  const PaletteBytes pattern = test_support::PatternPalette(13, 3);
  // A 2 x 1 image of indices 1 and 2, encoded below as a 256-colour PNG and a bitmap.
  const ImageEntry sprite = test_support::EntryFromRows({{1, 2}}, 0, 0);
  testing_png::PngDescription threeColours;
  threeColours.Width = 2;
  threeColours.Height = 1;
  // An indexed PNG with only three colours in its table must read as three colours.
  threeColours.ColourType = PNG_COLOR_TYPE_PALETTE;
  threeColours.Samples = {0, 2};
  threeColours.Colours = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  ASSERT_TRUE(testing_png::WritePng(Path("three.png"), threeColours));

  struct Case {
    const char* Name;
    std::string Path;
    int Count;
    std::vector<Rgb> First;  // the first colours expected
  };
  // Names and extensions do not decide the kind: the GIMP text is in a .txt file and the 768-byte
  // text is in a .act file.
  const std::vector<Case> cases = {
      {"gimp",
       Write("a.gpl", FromText("GIMP Palette\r\nName: Sunset\r\nColumns: 4\r\n# comment\r\n\r\n"
                               "255 0 0 Red\r\n  0\t128 255\tSky blue\r\n#\r\n7 8 9\r\n")),
       3,
       {{255, 0, 0}, {0, 128, 255}, {7, 8, 9}}},
      {"gimp without names, no final line break",
       Write("b.txt", FromText("GIMP Palette\n1 2 3\n4 5 6")),
       2,
       {{1, 2, 3}, {4, 5, 6}}},
      {"gimp with blanks after its header", Write("b2.gpl", FromText("GIMP Palette \t\r\n9 8 7\r\n")), 1, {{9, 8, 7}}},
      {"gimp with RGBA channels",
       Write("b3.gpl", FromText("GIMP Palette\nName: Glass\nChannels: RGBA\n10 20 30 128 Half\n1 2 3 255\n")),
       2,
       {{10, 20, 30}, {1, 2, 3}}},
      {"colour table", Write("c.act", ColourTable()), 256, {{0, 255, 0}, {1, 254, 0}, {255, 0, 127}}},
      {"colour table with a count",
       Write("d.act", WithTrailer(ColourTable(), 3, 0xFFFF)),
       3,
       {{0, 255, 0}, {1, 254, 0}, {2, 253, 1}}},
      {"colour table with count 0", Write("e.act", WithTrailer(ColourTable(), 0, 5)), 256, {{0, 255, 0}}},
      {"palette text of 768 bytes", Write("f.act", TextOf768Bytes()), 2, {{10, 20, 30}, {40, 50, 60}}},
      {"palette text", Write("g.pal", FromText("JASC-PAL\n0100\n256\n1 2 3\n")), 1, {{1, 2, 3}}},
      {"indexed PNG", Path("three.png"), 3, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
      {"PNG of 256 colours",
       Write("h.png", EncodePng8(2, 1, sprite.Pixels.data(), 4, pattern)),
       256,
       {ColourOf(pattern, 0), ColourOf(pattern, 1), ColourOf(pattern, 255)}},
      {"8-bit bitmap",
       Write("i.bmp", EncodeBitmap8(2, 1, sprite.Pixels.data(), 4, pattern)),
       256,
       {ColourOf(pattern, 0), ColourOf(pattern, 1), ColourOf(pattern, 255)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const PaletteColours colours = ReadPaletteColours(c.Path);
    EXPECT_EQ(colours.Count, c.Count);
    const std::size_t last = c.First.size() - 1;
    for (std::size_t i = 0; i < c.First.size(); ++i) {
      // The last expected colour of a full table is colour 255.
      const int index = c.Count == 256 && i == last && last > 1 ? 255 : static_cast<int>(i);
      EXPECT_EQ(ColourOf(colours.Colours, index), c.First[i]) << index;
    }
  }
}

TEST_F(PaletteFormatsTest, RefusalsNameTheFileAndTheReason) {
  testing_png::PngDescription rgb;
  rgb.Width = 1;
  rgb.Height = 1;
  rgb.Samples = {1, 2, 3};
  ASSERT_TRUE(testing_png::WritePng(Path("rgb.png"), rgb));
  // Each case must be refused with a message that starts with its path, and the palette must be
  // left as it was. The 256 in the first text is outside 0..255.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {Path("rgb.png"), "has no colour table"},
      {std::string(ZIL_TESTDATA_DIR) + "/bmpsuite/g/rgb24.bmp", "has no colour table"},
      {Write("bad.gpl", FromText("GIMP Palette\n# c\n1 2 3\n1 2 256\n")), ": line 4: expected a colour"},
      {Write("short.gpl", FromText("GIMP Palette\n1 2\n")), ": line 2: expected a colour"},
      {Write("word.gpl", FromText("GIMP Palette\n1 2 x3\n")), ": line 2: expected a colour"},
      {Write("cmyk.gpl", FromText("GIMP Palette\nChannels: CMYK\n1 2 3 4\n")), ": line 2: unknown channels 'CMYK'"},
      {Write("rgba.gpl", FromText("GIMP Palette\nChannels: RGBA\n1 2 3\n")), ": line 3: expected a colour 'R G B A'"},
      {Write("none.gpl", FromText("GIMP Palette\nName: x\n")), ": the GIMP palette has no colours"},
      {Write("cut.png", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}), "the PNG file is damaged"},
      {Path("missing.pal"), "은 인식할 수 없는 파일 입니다."},
  };
  for (const auto& [path, reason] : cases) {
    SCOPED_TRACE(path);
    PaletteBytes palette = test_support::PatternPalette(13, 3);
    const PaletteBytes before = palette;
    try {
      LoadPaletteFile(path, palette);
      ADD_FAILURE() << "accepted";
    } catch (const Error& error) {
      const std::string message = error.what();
      EXPECT_TRUE(message.starts_with(path)) << message;
      EXPECT_NE(message.find(reason), std::string::npos) << message;
    }
    EXPECT_EQ(palette, before);
  }
}

TEST_F(PaletteFormatsTest, GimpPaletteOfMoreThan256ColoursGivesTheFirstAndSaysSo) {
  std::string many = "GIMP Palette\nChannels: RGBA\n";
  // Colour i is (i % 256, 2, i / 256), so colour 255 is (255, 2, 0) and the 44 colours after it
  // are dropped.
  for (int i = 0; i < 300; ++i) many += std::to_string(i % 256) + " 2 " + std::to_string(i / 256) + " 255\n";
  const std::string path = Write("many.gpl", FromText(many));
  const PaletteColours colours = ReadPaletteColours(path);
  EXPECT_EQ(colours.Count, 256);
  EXPECT_EQ(ColourOf(colours.Colours, 255), (Rgb{255, 2, 0}));
  EXPECT_EQ(colours.Note, path + ": the GIMP palette has 300 colours; the first 256 are read");

  PaletteBytes palette{};
  // LoadPaletteFile returns the same note, and returns an empty one when every colour was read.
  EXPECT_EQ(LoadPaletteFile(path, palette), colours.Note);
  EXPECT_EQ(ColourOf(palette, 1), (Rgb{1, 2, 0}));
  // A palette read whole has nothing to say.
  EXPECT_EQ(LoadPaletteFile(Write("one.gpl", FromText("GIMP Palette\n1 2 3\n")), palette), "");
}

TEST_F(PaletteFormatsTest, LoadingReplacesTheFirstColoursAndKeepsReservedBytes) {
  // Every byte gets its own value, so changed bytes and kept bytes can be told apart.
  PaletteBytes palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i * 3 + 1);
  const PaletteBytes before = palette;
  LoadPaletteFile(Write("two.gpl", FromText("GIMP Palette\n10 20 30\n40 50 60\n")), palette);
  EXPECT_EQ(ColourOf(palette, 0), (Rgb{10, 20, 30}));
  EXPECT_EQ(ColourOf(palette, 1), (Rgb{40, 50, 60}));
  // Only the three colour bytes of each loaded entry change. Bytes 3 and 7, and every entry from 2
  // on, keep their values.
  EXPECT_EQ(palette[3], before[3]);
  EXPECT_EQ(palette[7], before[7]);
  EXPECT_TRUE(std::equal(palette.begin() + 8, palette.end(), before.begin() + 8));
}

TEST_F(PaletteFormatsTest, WrittenFilesReadBackExactly) {
  PaletteBytes palette = test_support::PatternPalette(37, 5);
  // The fourth byte of each entry is zeroed first, because the read-back comparison covers all
  // 1024 bytes.
  for (std::size_t i = 3; i < palette.size(); i += 4) palette[i] = 0;
  // The format follows the extension in any letter case, and a space in the name is allowed.
  for (const std::string name : {"out.pal", "OUT.GPL", "my colours.gpl", "out.Act"}) {
    SCOPED_TRACE(name);
    WritePaletteFile(Path(name), palette);
    const PaletteColours colours = ReadPaletteColours(Path(name));
    EXPECT_EQ(colours.Count, 256);
    EXPECT_EQ(colours.Colours, palette);
  }
  const std::string text = TextOf(Path("out.pal"));
  EXPECT_TRUE(text.starts_with("JASC-PAL\r\n0100\r\n256\r\n")) << text.substr(0, 30);
  const std::string gimp = TextOf(Path("my colours.gpl"));
  const Rgb first = ColourOf(palette, 0);
  char firstLine[64];
  std::snprintf(firstLine, sizeof firstLine, "%3d %3d %3d\tIndex 0\n", first.R, first.G, first.B);
  // The GIMP header takes its Name from the file name without the extension. Each colour is
  // written as three width-3 numbers followed by an index label.
  EXPECT_TRUE(gimp.starts_with(std::string("GIMP Palette\nName: my colours\nColumns: 16\n#\n") + firstLine)) << gimp;
  // A .act file is written as a bare 768-byte table with no count trailer.
  EXPECT_EQ(std::filesystem::file_size(Path("out.Act")), 768u);
  // The palette text reader of old reads the written text the same way.
  PaletteBytes fromText{};
  EXPECT_EQ(LoadPaletteText(Path("out.pal"), fromText), 256);
  EXPECT_EQ(fromText, palette);

  try {
    WritePaletteFile(Path("out.png"), palette);
    ADD_FAILURE() << "accepted";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()), Path("out.png") + ": unknown palette format (use .pal, .gpl or .act)");
  }
  // An unknown extension is refused before any file is created.
  EXPECT_FALSE(std::filesystem::exists(Path("out.png")));
}

// The nearest colour of `rgb` among entries 1 to 255, the lowest index among equals,
// measured the plain way.
int PlainNearest(const PaletteBytes& palette, Rgb rgb) {
  int best = 1;
  long bestDistance = -1;
  for (int i = 1; i < 256; ++i) {
    const Rgb c = ColourOf(palette, i);
    const long distance =
        long{c.R - rgb.R} * (c.R - rgb.R) + long{c.G - rgb.G} * (c.G - rgb.G) + long{c.B - rgb.B} * (c.B - rgb.B);
    // Only a strictly smaller distance replaces the best, so the lowest index wins a tie; index 0
    // is never a candidate.
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

TEST(PaletteRemapTest, EveryPixelTakesTheNearestNewColour) {
  std::mt19937 random(7);
  ImageLibrary doc;
  // The fixed seed keeps the palette and pixels the same on every run.
  for (std::size_t i = 0; i < doc.Palette.size(); ++i) doc.Palette[i] = static_cast<std::uint8_t>(random());
  std::vector<std::vector<std::uint8_t>> rows(5, std::vector<std::uint8_t>(7));
  for (auto& row : rows)
    for (auto& pixel : row) pixel = static_cast<std::uint8_t>(random());
  // Pixel 0 stays 0 in the expected image, since index 0 is not remapped.
  rows[0][0] = 0;
  doc.Append(test_support::EntryFromRows(rows, -3, 12));
  // An empty image has nothing to remap, so only position 0 appears in Changed.
  doc.Append(ImageEntry{});
  const ImageLibrary before = doc;

  // 40 new colours, a few of them repeated, so that ties are met.
  PaletteColours colours;
  colours.Count = 40;
  // Each channel is one of 0, 85, 170 or 255, which makes repeated colours among the 40 likely.
  for (int i = 0; i < colours.Count * 4; ++i) colours.Colours[static_cast<std::size_t>(i)] = random() % 4 * 85;
  RemapResult result = RemappedLibrary(doc, colours);
  // The new palette is the old one with its first Count colours replaced.
  EXPECT_EQ(result.Palette, WithColours(doc.Palette, colours));
  ASSERT_EQ(result.Changed.size(), 1u);
  EXPECT_EQ(result.Changed[0].Position, 0);
  const ImageEntry& remapped = result.Changed[0].Entry;
  EXPECT_EQ(remapped.Width, 7);
  EXPECT_EQ(remapped.Height, 5);
  EXPECT_EQ(remapped.PX, -3);
  EXPECT_EQ(remapped.PY, 12);
  std::vector<std::vector<std::uint8_t>> expected = rows;
  for (auto& row : expected)
    for (auto& pixel : row)
      if (pixel != 0) pixel = static_cast<std::uint8_t>(PlainNearest(result.Palette, ColourOf(doc.Palette, pixel)));
  EXPECT_EQ(remapped.Pixels, test_support::EntryFromRows(expected, 0, 0).Pixels);
  // Nothing is computed into the library itself, whose pixels others may share.
  EXPECT_EQ(doc.At(0).Pixels, before.At(0).Pixels);
  EXPECT_EQ(doc.Palette, before.Palette);

  ApplyRemap(doc, result);
  EXPECT_EQ(doc.Palette, WithColours(before.Palette, colours));
  EXPECT_EQ(doc.At(0).Pixels, test_support::EntryFromRows(expected, 0, 0).Pixels);
  // After ApplyRemap, the result holds the library's previous pixels.
  EXPECT_EQ(result.Changed[0].Entry.Pixels, before.At(0).Pixels);
}

TEST(PaletteRemapTest, ThePalettesOwnColoursChangeNoPixel) {
  // Distinct colours in 1..255 map onto themselves: nothing to redraw.
  ImageLibrary doc = test_support::MakeLibrary({test_support::EntryFromRows({{0, 1, 200, 255}}, 0, 0)});
  for (int i = 0; i < 256; ++i) {
    // Colour i has blue i and no red or green, so all 256 colours are distinct and every nearest
    // search returns the pixel's own index.
    doc.Palette[static_cast<std::size_t>(i) * 4] = static_cast<std::uint8_t>(i);
    doc.Palette[static_cast<std::size_t>(i) * 4 + 1] = 0;
    doc.Palette[static_cast<std::size_t>(i) * 4 + 2] = 0;
  }
  PaletteColours same;
  same.Count = 256;
  same.Colours = doc.Palette;
  EXPECT_TRUE(RemappedLibrary(doc, same).Changed.empty());
}

}  // namespace
}  // namespace zil
