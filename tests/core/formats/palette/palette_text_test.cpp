/*
 * Checks ApplyPaletteText and LoadPaletteText against one table of text cases. Each case starts
 * from a fresh pattern palette and must match that pattern byte for byte once only the listed
 * colours are written into it. The file tests feed the same texts through a file and add lines
 * long enough to cross the 65536-byte mark. They also check that paths that cannot be read throw
 * Error with the text PaletteUnreadableMessage builds and leave every palette byte as it was.
 */
#include "core/formats/palette/palette_text.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/library_builders.h"
#include "support/temp_folder.h"

namespace zil {
namespace {

// Every byte differs from its neighbours and no reserved byte is zero, so a colour
// or reserved byte that is wrongly written shows.
PaletteBytes PatternPalette() { return test_support::PatternPalette(7, 3); }

struct Colour {
  int index;
  int red, green, blue;
};

// Each entry is four bytes, stored blue, green, red, then a reserved byte this never writes. For
// example, {1, 7, 8, 9} sets bytes 4, 5 and 6 to 9, 8 and 7 and leaves byte 7 alone. A later
// Colour with the same index wins.
PaletteBytes WithColours(PaletteBytes palette, const std::vector<Colour>& colours) {
  for (const Colour& c : colours) {
    std::uint8_t* entry = palette.data() + c.index * 4;
    entry[0] = static_cast<std::uint8_t>(c.blue);
    entry[1] = static_cast<std::uint8_t>(c.green);
    entry[2] = static_cast<std::uint8_t>(c.red);
  }
  return palette;
}

// These are the first three lines; the cases built on a, b and c show that colours start on the
// fourth line whatever the first three hold.
const std::string kHead = "JASC-PAL\n0100\n256\n";

struct TextCase {
  const char* name;
  std::string text;
  std::vector<Colour> changed;  // every other colour and every reserved byte stays
};

// Traced values: 256 300 -1 keeps the low 8 bits, giving 0 44 255. 0x1F reads as 31, while 12, and
// 1e3 read as 0. A tab is no separator, so 1\t2 is one unreadable token and only 3 lands, as
// green. Missing tokens give 0. The head plus 1 2 3 plus 20473 spaces is a 20478-character line;
// one more space turns the whole line black. A NUL ends the text, so 4 5 keeps blue 0 and 7 8 9 is
// never read.
std::vector<TextCase> TextCases() {
  using namespace std::string_literals;
  return {
      {"no text", "", {}},
      {"three lines", "a\nb\nc", {}},
      {"three lines with a final break", "a\nb\nc\n", {}},
      {"first colour", kHead + "255 128 0", {{0, 255, 128, 0}}},
      {"first colour with a final break", kHead + "255 128 0\n", {{0, 255, 128, 0}}},
      {"two tokens", kHead + "12 34", {{0, 12, 34, 0}}},
      {"extra tokens ignored", kHead + "1 2 3 4 5", {{0, 1, 2, 3}}},
      {"empty line is black", kHead + "\n7 8 9", {{0, 0, 0, 0}, {1, 7, 8, 9}}},
      {"spaces only is black", kHead + "   ", {{0, 0, 0, 0}}},
      {"spaces around tokens", kHead + "  12  34 5 ", {{0, 12, 34, 5}}},
      {"low 8 bits", kHead + "256 300 -1", {{0, 0, 44, 255}}},
      {"hex and unreadable tokens", kHead + "0x1F 12, 1e3", {{0, 31, 0, 0}}},
      {"tab joins tokens", kHead + "1\t2 3", {{0, 0, 3, 0}}},
      {"20478 characters still read", kHead + "1 2 3" + std::string(20473, ' '), {{0, 1, 2, 3}}},
      {"20479 characters are black", kHead + "1 2 3" + std::string(20474, ' '), {{0, 0, 0, 0}}},
      {"very long line is black", kHead + "1 2 3" + std::string(200000, '9') + "\n4 5 6", {{0, 0, 0, 0}, {1, 4, 5, 6}}},
      {"CR, LF and CR LF alike",
       "a\rb\r\nc\n1 2 3\r\n4 5 6\r7 8 9\n10 11 12",
       {{0, 1, 2, 3}, {1, 4, 5, 6}, {2, 7, 8, 9}, {3, 10, 11, 12}}},
      {"LF CR is two breaks", "a\n\rb\n1 2 3", {{0, 1, 2, 3}}},
      {"CR CR LF is two breaks", "a\r\r\nb\n1 2 3", {{0, 1, 2, 3}}},
      {"NUL ends the text", kHead + "1 2 3\n4 5\0 6\n7 8 9"s, {{0, 1, 2, 3}, {1, 4, 5, 0}}},
      {"NUL in the head", "a\n\0b\nc\n1 2 3"s, {}},
      {"binary junk reads as black", kHead + "\x89PNG\x1a\xff\xfe", {{0, 0, 0, 0}}},
  };
}

// Stops at the first differing byte, so a broken case gives one line. Byte i is reported as colour
// i / 4, byte i % 4; for example, i = 6 is colour 1 byte 2, its red.
void ExpectPalette(const PaletteBytes& actual, const PaletteBytes& expected) {
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != expected[i]) {
      ADD_FAILURE() << "colour " << i / 4 << " byte " << i % 4 << ": " << int(actual[i]) << " instead of "
                    << int(expected[i]);
      return;
    }
  }
}

TEST(PaletteTextTest, AppliesColourLines) {
  for (const TextCase& c : TextCases()) {
    SCOPED_TRACE(c.name);
    PaletteBytes palette = PatternPalette();
    ApplyPaletteText(c.text, palette);
    ExpectPalette(palette, WithColours(PatternPalette(), c.changed));
  }
}

// Writes three hundred colour lines after the head, each ended by CR LF; only the first 256 reach
// entries 0 to 255. The values repeat every 256 lines: k = 0 gives 1 0 255 and k = 255 gives 0 253
// 0.
TEST(PaletteTextTest, ReadsLines4To259AndIgnoresTheRest) {
  std::string text = kHead;
  std::vector<Colour> colours;
  for (int k = 0; k < 300; ++k) {
    const int red = (k + 1) % 256, green = (k * 3) % 256, blue = (255 - k) & 0xFF;
    text += std::to_string(red) + " " + std::to_string(green) + " " + std::to_string(blue) + "\r\n";
    if (k < 256) colours.push_back({k, red, green, blue});
  }
  PaletteBytes palette = PatternPalette();
  ApplyPaletteText(text, palette);
  ExpectPalette(palette, WithColours(PatternPalette(), colours));
}

class PaletteFileTest : public ::testing::Test {
 protected:
  // Passes only when LoadPaletteText throws Error whose text is the path followed directly by the
  // fixed message. Returning normally records a failure, and any other exception type escapes and
  // fails the test.
  static void ExpectUnreadable(const std::string& path, PaletteBytes& palette) {
    try {
      LoadPaletteText(path, palette);
      ADD_FAILURE() << path << " was read";
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()), path + "은 인식할 수 없는 파일 입니다.");
    }
  }
  std::string Write(const std::string& name, const std::string& content) { return folder_.Write(name, content); }
  test_support::TempFolder folder_;
  // Declared after folder_, so the folder is built before this reference binds to its root.
  const std::string& dir_ = folder_.Root();
};

TEST_F(PaletteFileTest, FileGivesTheSameColoursAsText) {
  for (const TextCase& c : TextCases()) {
    SCOPED_TRACE(c.name);
    PaletteBytes palette = PatternPalette();
    EXPECT_NO_THROW(LoadPaletteText(Write("colours.pal", c.text), palette));
    ExpectPalette(palette, WithColours(PatternPalette(), c.changed));
  }
}

// The file is read in pieces: a CR LF split across two pieces is still one break, and a
// colour line spanning pieces is read as one line.
TEST_F(PaletteFileTest, LinesSpanningReadPieces) {
  // Each length puts the first line's CR LF beside or across the 65536- or 131072-byte mark; with
  // 65535 the CR is byte 65535 and the LF byte 65536. The second colour line is 70004 characters,
  // past 20478, so entry 1 turns black. The third is 20004 characters and still reads 7 8 9.
  for (std::size_t firstLine : {65535u, 65536u, 65534u, 131071u}) {
    SCOPED_TRACE(firstLine);
    const std::string text = std::string(firstLine, 'x') + "\r\nb\nc\n1 2 3\n" + "4" + std::string(70000, ' ') +
                             "5 6\n" + "7" + std::string(20000, ' ') + "8 9\n";
    PaletteBytes palette = PatternPalette();
    EXPECT_NO_THROW(LoadPaletteText(Write("long.pal", text), palette));
    ExpectPalette(palette, WithColours(PatternPalette(), {{0, 1, 2, 3}, {1, 0, 0, 0}, {2, 7, 8, 9}}));
  }
}

TEST_F(PaletteFileTest, UnreadablePathsLeaveThePalette) {
  const std::string missing = dir_ + "/missing.pal";
  for (const std::string& path : {dir_, missing}) {
    SCOPED_TRACE(path);
    PaletteBytes palette = PatternPalette();
    ExpectUnreadable(path, palette);
    ExpectPalette(palette, PatternPalette());
  }
}

TEST_F(PaletteFileTest, FileWithoutReadPermission) {
  // Root reads files whatever their mode bits say, so mode 0 would not block it.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not apply to root";
  const std::string path = Write("locked.pal", kHead + "1 2 3\n");
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  PaletteBytes palette = PatternPalette();
  ExpectUnreadable(path, palette);
  ExpectPalette(palette, PatternPalette());
}

TEST(PaletteTextTest, UnreadableMessage) {
  EXPECT_EQ(PaletteUnreadableMessage("/data/a.pal"), "/data/a.pal은 인식할 수 없는 파일 입니다.");
}

}  // namespace
}  // namespace zil
