/*
 * Tests EncodeBitmap8, which turns an 8-bit indexed picture, given with a row stride and a
 * palette, into an in-memory bitmap file, and WriteBitmapFile8, which writes that encoding to a
 * path. The encoding tests check the 54 header bytes one by one, the palette placed right after
 * them, rows padded with zeros to four bytes, empty pictures that keep headers and palette, and
 * arguments that give an empty result. The file tests use a temporary folder: a write must replace
 * an existing file with exactly the encoder's bytes, and a failure must raise FileWriteError
 * naming the path and leave no file behind.
 */
#include "core/formats/bitmap/bitmap_writer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/library_builders.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"

namespace zil {
namespace {

using test_support::PatternPalette;
using test_support::ReadAll;
using test_support::WriteBitmapFile8;

TEST(BitmapWriterTest, EncodesHeadersPaletteAndPaddedRows) {
  // Two rows of three pixels, five bytes apart; the two bytes between rows must not leak.
  const std::uint8_t pixels[] = {1, 2, 3, 0xEE, 0xEE, 4, 5, 6, 0xEE, 0xEE};
  const PaletteBytes palette = PatternPalette();
  const std::vector<std::uint8_t> bytes = EncodeBitmap8(3, 2, pixels, 5, palette);

  // 1086 is 54 header bytes, 1024 palette bytes and two rows of 3 pixels, each padded to 4 bytes.
  const std::vector<std::uint8_t> headers = {
      'B',  'M',  0x3E, 0x04, 0, 0,  // file size 1086
      0,    0,    0,    0,           // reserved
      0x36, 0x04, 0,    0,           // pixels at 1078
      40,   0,    0,    0,           // info header size
      3,    0,    0,    0,           // width
      2,    0,    0,    0,           // height, positive: bottom-up
      1,    0,    8,    0,           // planes, bits per pixel
      0,    0,    0,    0,           // no compression
      8,    0,    0,    0,           // image size
      0x13, 0x0B, 0,    0,           // 2835 pixels per metre
      0x13, 0x0B, 0,    0,           //
      0,    1,    0,    0,           // 256 colours used
      0,    0,    0,    0,           // all important
  };
  ASSERT_EQ(bytes.size(), 1086u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 54), headers);
  EXPECT_TRUE(std::equal(palette.begin(), palette.end(), bytes.begin() + 54));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 1078, bytes.end()),
            (std::vector<std::uint8_t>{1, 2, 3, 0, 4, 5, 6, 0}));
}

TEST(BitmapWriterTest, RowsArePaddedWithZerosToFourBytes) {
  // Every byte is 0xAB and the stride of 7 covers any width tested, so any zero in the output can
  // only be padding.
  const std::vector<std::uint8_t> source(7 * 3, 0xAB);
  for (int width = 1; width <= 7; ++width) {
    SCOPED_TRACE(width);
    const std::vector<std::uint8_t> bytes = EncodeBitmap8(width, 3, source.data(), 7, PatternPalette());
    // Rounds up to a multiple of four, e.g. width 5 gives 8/4*4 = 8 and width 4 gives 7/4*4 = 4.
    const int padded = (width + 3) / 4 * 4;
    ASSERT_EQ(bytes.size(), 1078u + padded * 3);
    // Reads the low 16 bits of the little-endian image size field; width 5 gives 8 * 3 = 24.
    EXPECT_EQ(bytes[34] | bytes[35] << 8, padded * 3);  // image size field
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < padded; ++x) EXPECT_EQ(bytes[1078 + y * padded + x], x < width ? 0xAB : 0) << x;
    }
  }
}

TEST(BitmapWriterTest, EmptyPicturesHaveHeadersAndPaletteOnly) {
  const struct { int width, height; } sizes[] = {{0, 0}, {0, 3}, {5, 0}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
    // A null pixel pointer is accepted here because a zero width or height means no row is read,
    // unlike the 4 x 2 case below.
    const std::vector<std::uint8_t> bytes = EncodeBitmap8(s.width, s.height, nullptr, 0, PatternPalette());
    ASSERT_EQ(bytes.size(), 1078u);
    // The file size is headers plus palette only, which is also where the pixels would start.
    EXPECT_EQ(bytes[2] | bytes[3] << 8, 1078);
    EXPECT_EQ(bytes[18], s.width);
    EXPECT_EQ(bytes[22], s.height);
    EXPECT_EQ(bytes[34], 0);
  }
}

TEST(BitmapWriterTest, RejectsUnusableArguments) {
  const std::uint8_t pixels[16] = {};
  EXPECT_TRUE(EncodeBitmap8(-1, 2, pixels, 4, PatternPalette()).empty());
  EXPECT_TRUE(EncodeBitmap8(2, -1, pixels, 4, PatternPalette()).empty());
  EXPECT_TRUE(EncodeBitmap8(4, 2, pixels, 3, PatternPalette()).empty());  // stride shorter than a row
  EXPECT_TRUE(EncodeBitmap8(4, 2, nullptr, 4, PatternPalette()).empty());
  // Larger than the format's 32-bit file size: refused before anything is allocated.
  EXPECT_TRUE(EncodeBitmap8(0x7FFFFFFF, 4, pixels, 0x7FFFFFFF, PatternPalette()).empty());
}

class BitmapFileTest : public ::testing::Test {
 protected:
  // Sorted, so the comparisons below do not depend on directory order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Gives the message of a FileWriteError, or "no failure" if the call returns; other exceptions
  // leave the test with an error.
  template <typename Call>
  static std::string FailureOf(Call&& call) {
    try {
      call();
    } catch (const FileWriteError& error) {
      return error.what();
    }
    return "no failure";
  }
  test_support::TempFolder folder_;
  // Declared after folder_ because members are initialised in declaration order, so the folder
  // exists before Root() is called.
  const std::string& dir_ = folder_.Root();
};

TEST_F(BitmapFileTest, WritesAndReplacesTheFile) {
  const std::string path = dir_ + "/frame.bmp";
  // The file must already exist, so the write has to replace it; the name check then shows that no
  // extra file is left beside it.
  std::ofstream(path) << "old contents that are longer than nothing";
  // Stride 6 with width 5, so the last byte of each row must not reach the file.
  const std::uint8_t pixels[] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2};
  ASSERT_NO_THROW(WriteBitmapFile8(path, 5, 2, pixels, 6, PatternPalette()));
  EXPECT_EQ(ReadAll(path), EncodeBitmap8(5, 2, pixels, 6, PatternPalette()));
  EXPECT_EQ(Names(), std::vector<std::string>{"frame.bmp"});
}

TEST_F(BitmapFileTest, FailureLeavesNoFileBehind) {
  const std::uint8_t pixels[4] = {};
  const struct {
    std::string path;
    const char* cause;
  } cases[] = {
      {dir_ + "/missing/frame.bmp", "No such file or directory"},
      {dir_ + "/sub", "Is a directory"},  // an existing folder cannot be replaced
  };
  // Made after the case list and before the loop, so the second case hits an existing directory.
  std::filesystem::create_directory(dir_ + "/sub");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FailureOf([&] { WriteBitmapFile8(c.path, 4, 1, pixels, 4, PatternPalette()); }),
              "cannot write " + c.path + ": " + c.cause);
    EXPECT_EQ(Names(), std::vector<std::string>{"sub"});
  }
  // A negative width makes encoding fail, yet the failure still comes as FileWriteError with the
  // path prefix; rfind at position 0 checks only that prefix, not the reason after it.
  const std::string reason =
      FailureOf([&] { WriteBitmapFile8(dir_ + "/bad.bmp", -1, 1, pixels, 4, PatternPalette()); });
  EXPECT_EQ(reason.rfind("cannot write " + dir_ + "/bad.bmp: ", 0), 0u) << reason;
  EXPECT_EQ(Names(), std::vector<std::string>{"sub"});
}

}  // namespace
}  // namespace zil
