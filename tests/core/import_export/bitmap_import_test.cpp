/*
 * Builds small uncompressed bitmap files byte by byte, writes them to a temporary folder and
 * imports them with ImportBitmapFile, then checks the appended entry and the document palette.
 * Paletted pictures keep their indices, widened to a multiple of four with zero columns, and their
 * colour table overwrites the leading palette entries. True colour pictures map each pixel to the
 * nearest palette index and leave the palette alone. Files that are refused must leave both
 * palette and entry count as they were, so each refusal test compares against a snapshot taken
 * before the call.
 */
#include "core/import_export/bitmap_import.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/formats/bitmap/dib.h"
#include "core/formats/bitmap/graphic_errors.h"
#include "support/temp_folder.h"

namespace zil {
namespace {

namespace fs = std::filesystem;

// Little-endian: low byte first, as the bitmap headers store it.
void Put16(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}
// Writes the low four bytes, low first; a value of 2^32 or more loses its top bits.
void Put32(std::vector<std::uint8_t>& out, std::int64_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// An uncompressed paletted bitmap file. `rows` are the picture's rows bottom-up, each
// already packed for `bits` bits per pixel (without padding).
std::vector<std::uint8_t> PalettedBitmap(int width, int height, int bits, const std::vector<std::uint32_t>& colours,
                                         const std::vector<std::vector<std::uint8_t>>& rows) {
  // Each stored row is padded to whole 32-bit words: 45 pixels at 8 bits give (360 + 31) / 32 = 12
  // words, 48 bytes; 10 pixels at 1 bit give 1 word, 4 bytes.
  const int rowBytes = ((width * bits + 31) / 32) * 4;
  std::vector<std::uint8_t> file = {'B', 'M'};
  Put32(file, 0);  // file size, unused
  Put32(file, 0);  // reserved
  // Pixel data starts after the 14-byte file header, the 40-byte info header and 4 bytes per
  // colour table entry.
  Put32(file, 54 + 4 * static_cast<int>(colours.size()));
  Put32(file, 40);
  Put32(file, width);
  Put32(file, height);
  Put16(file, 1);
  // Bits per pixel; the following fields are compression, image size, resolution, colours used and
  // important colours.
  Put16(file, bits);
  Put32(file, 0);  // uncompressed
  Put32(file, 0);
  Put32(file, 2835);
  Put32(file, 2835);
  // The colour count written here equals the table that follows, so the reader finds the pixels
  // where the offset above says.
  Put32(file, static_cast<std::int64_t>(colours.size()));
  Put32(file, 0);
  for (std::uint32_t colour : colours) Put32(file, colour);
  for (const auto& row : rows) {
    std::vector<std::uint8_t> padded(row);
    padded.resize(static_cast<std::size_t>(rowBytes), 0);
    file.insert(file.end(), padded.begin(), padded.end());
  }
  return file;
}

class BitmapImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every palette byte gets a known value, i * 7 truncated to a byte, so a test can tell which
    // entries an import overwrote.
    for (int i = 0; i < 1024; ++i) doc_.Palette[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7);
  }
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return folder_.Write(name, bytes);
  }

  // Everything the document holds, to show that a refused import changed nothing.
  void ExpectUnchanged(const PaletteBytes& palette, int count) {
    EXPECT_EQ(doc_.Palette, palette);
    EXPECT_EQ(doc_.Count(), count);
  }

  test_support::TempFolder folder_;
  ImageLibrary doc_;
};

// Row y holds 10 + y; the entry keeps the file's bottom-up row order, so stored row y still reads
// 10 + y, and columns 45 to 47 are the zero padding of a width rounded to 48.
TEST_F(BitmapImportTest, WidthIsRoundedUpAndNewColumnsAreZero) {
  std::vector<std::vector<std::uint8_t>> rows;
  for (int y = 0; y < 10; ++y) rows.push_back(std::vector<std::uint8_t>(45, static_cast<std::uint8_t>(10 + y)));
  const std::string path = Write("a.bmp", PalettedBitmap(45, 10, 8, std::vector<std::uint32_t>(256, 0x123456), rows));

  ASSERT_NO_THROW(ImportBitmapFile(doc_, path, 0));
  ASSERT_EQ(doc_.Count(), 1);
  const ImageEntry& entry = doc_.At(0);
  EXPECT_EQ(entry.Width, 48);
  EXPECT_EQ(entry.Height, 10);
  EXPECT_EQ(entry.PX, 7);
  EXPECT_EQ(entry.PY, -44);
  ASSERT_EQ(entry.Pixels.size(), 480u);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 48; ++x) {
      EXPECT_EQ(entry.Pixels[static_cast<std::size_t>(y * 48 + x)], x < 45 ? 10 + y : 0) << x << "," << y;
    }
  }
}

// Traced from the cases: with transparent index 252, pixel 0 becomes 52 and 252 becomes 0; with 0
// nothing changes; with 52 both 0 and 52 end as 0; with an index outside 0 to 255 only 0 becomes
// 52.
TEST_F(BitmapImportTest, TransparentIndexSubstitution) {
  struct Case {
    int transparent;
    std::vector<std::uint8_t> expected;  // for the pixels 0, 52, 200, 252, 7
  };
  const Case cases[] = {
      {252, {52, 52, 200, 0, 7}}, {0, {0, 52, 200, 252, 7}},    {200, {52, 52, 0, 252, 7}},
      {52, {0, 0, 200, 252, 7}},  {300, {52, 52, 200, 252, 7}}, {-1, {52, 52, 200, 252, 7}},
  };
  const std::string path =
      Write("t.bmp", PalettedBitmap(5, 1, 8, std::vector<std::uint32_t>(256, 0), {{0, 52, 200, 252, 7}}));
  for (const Case& c : cases) {
    ImageLibrary doc;
    ASSERT_NO_THROW(ImportBitmapFile(doc, path, c.transparent));
    const PixelBytes& pixels = doc.At(0).Pixels;
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 5), c.expected) << "index " << c.transparent;
  }
}

// A table of 16 colours overwrites palette entries 0 to 15 with the file's bytes in order (blue,
// green, red, reserved); entries 16 to 255 keep the values from SetUp.
TEST_F(BitmapImportTest, FileColoursReplaceOnlyTheFirstEntries) {
  std::vector<std::uint32_t> colours;
  for (std::uint32_t i = 0; i < 16; ++i) colours.push_back(0x00010203u * i);
  const std::string path = Write("c.bmp", PalettedBitmap(4, 1, 8, colours, {{1, 2, 3, 4}}));
  PaletteBytes expected = doc_.Palette;
  for (std::size_t i = 0; i < 16; ++i) {
    for (std::size_t b = 0; b < 4; ++b) expected[i * 4 + b] = static_cast<std::uint8_t>(colours[i] >> (8 * b));
  }
  ASSERT_NO_THROW(ImportBitmapFile(doc_, path, 0));
  EXPECT_EQ(doc_.Palette, expected);
}

// With 256 colours the whole palette equals the 1024 bytes at offset 54, reserved bytes included,
// which the odd entries set to 1.
TEST_F(BitmapImportTest, FullColourTableIsTheBytesAfterTheHeaders) {
  std::vector<std::uint32_t> colours;
  for (std::uint32_t i = 0; i < 256; ++i) colours.push_back(0x01000000u * (i & 1) + 0x00030507u * i);
  const std::vector<std::uint8_t> file = PalettedBitmap(4, 1, 8, colours, {{1, 2, 3, 4}});
  ASSERT_NO_THROW(ImportBitmapFile(doc_, Write("full.bmp", file), 0));
  EXPECT_TRUE(std::equal(doc_.Palette.begin(), doc_.Palette.end(), file.begin() + 54));
}

TEST_F(BitmapImportTest, OneAndFourBitPicturesBecomeOneIndexPerPixel) {
  // 1 bit: 10110000 01 -> pixels 1 0 1 1 0 0 0 0 0 1
  const std::string one = Write("one.bmp", PalettedBitmap(10, 1, 1, {0, 0xFFFFFF}, {{0xB0, 0x40}}));
  // 4 bit: 0x1F 0x2E 0x30 -> pixels 1 15 2 14 3
  const std::string four =
      Write("four.bmp", PalettedBitmap(5, 1, 4, std::vector<std::uint32_t>(16, 0), {{0x1F, 0x2E, 0x30}}));
  // A width of 10 rounds up to 12 and a width of 5 to 8; the added pixels are 0.
  ASSERT_NO_THROW(ImportBitmapFile(doc_, one, 0));
  ASSERT_NO_THROW(ImportBitmapFile(doc_, four, 0));
  const PixelBytes& a = doc_.At(0).Pixels;
  EXPECT_EQ(std::vector<std::uint8_t>(a.begin(), a.end()),
            (std::vector<std::uint8_t>{1, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0}));
  const PixelBytes& b = doc_.At(1).Pixels;
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin(), b.end()), (std::vector<std::uint8_t>{1, 15, 2, 14, 3, 0, 0, 0}));
}

TEST_F(BitmapImportTest, FilesAppendInOrderAndTheLastPaletteWins) {
  // An entry already present stays at index 0, so the three imports land at 1 to 3.
  doc_.Append(ImageEntry{4, 1, 0, 0, PixelBuilder(4, 9).Freeze()});
  for (int i = 1; i <= 3; ++i) {
    const std::string path = Write("f" + std::to_string(i) + ".bmp",
                                   PalettedBitmap(4, i, 8, std::vector<std::uint32_t>(256, 0x111111u * i),
                                                  std::vector<std::vector<std::uint8_t>>(i, {1, 2, 3, 4})));
    ASSERT_NO_THROW(ImportBitmapFile(doc_, path, 252));
  }
  ASSERT_EQ(doc_.Count(), 4);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(doc_.At(i).Height, i);
  // The third file's colour 0x333333 gives 0x33 as the first byte, and its reserved byte, 0, is
  // the last palette byte.
  EXPECT_EQ(doc_.Palette[0], 0x33);
  EXPECT_EQ(doc_.Palette[1023], 0);  // reserved byte of the file's last colour
}

TEST_F(BitmapImportTest, RefusedFilesChangeNothing) {
  const PaletteBytes before = doc_.Palette;
  const std::string corpus = std::string(ZIL_TESTDATA_DIR) + "/bmpsuite/";
  for (const std::string& file : {corpus + "b/badheadersize.bmp", corpus + "b/reallybig.bmp",
                                  corpus + "q/rgb24jpeg.bmp", corpus + "q/rgba64.bmp"}) {
    // Each corpus file is refused with GraphicError, and neither the palette nor the entry count
    // moves.
    EXPECT_THROW(ImportBitmapFile(doc_, file, 252), GraphicError) << file;
    ExpectUnchanged(before, 0);
  }
}

// The index of the palette colour nearest to a device colour (0x00RRGGBB), the rule
// written out plainly: least squared distance, first index among equals, never 0.
int NearestIndex(const PaletteBytes& palette, std::uint32_t colour) {
  int best = 1 << 30;
  int index = 1;
  for (int i = 1; i < 256; ++i) {
    const std::size_t at = static_cast<std::size_t>(i) * 4;
    const int dr = palette[at + 2] - static_cast<int>(colour >> 16 & 0xFF);
    const int dg = palette[at + 1] - static_cast<int>(colour >> 8 & 0xFF);
    const int db = palette[at] - static_cast<int>(colour & 0xFF);
    if (dr * dr + dg * dg + db * db < best) {
      best = dr * dr + dg * dg + db * db;
      index = i;
    }
  }
  return index;
}

TEST_F(BitmapImportTest, TrueColourBitmapsMapOntoTheUnchangedPalette) {
  // The corpus pictures hold many colours; each pixel must be the nearest of the palette
  // to the colour the bitmap class itself shows for it.
  const std::string corpus = std::string(ZIL_TESTDATA_DIR) + "/bmpsuite/g/";
  for (const char* name : {"rgb16.bmp", "rgb16-565.bmp", "rgb24.bmp", "rgb32.bmp", "rgb24pal.bmp"}) {
    SCOPED_TRACE(name);
    const PaletteBytes before = doc_.Palette;
    ASSERT_NO_THROW(ImportBitmapFile(doc_, corpus + name, 252));
    EXPECT_EQ(doc_.Palette, before);
    Dib dib;
    dib.ReadBitmapFile(corpus + name);
    // Renders the same file through Dib into 32-bit pixels, one row of dib.Width() values per
    // line, as the reference colours.
    std::vector<std::uint32_t> shown(static_cast<std::size_t>(dib.Width() * dib.Height()));
    DrawTarget target{shown.data(), dib.Width(), dib.Height(), dib.Width()};
    dib.DrawingCanvas().CopyTo(target, 0, 0, Rect{0, 0, dib.Width(), dib.Height()});

    // The corpus pictures are 127 pixels wide, so the entry is 128 wide; its rows are bottom-up
    // (63 - y) while the rendered rows are top-down, and the extra column 127 must be 0. Only the
    // first five mismatches are reported.
    const ImageEntry& entry = doc_.At(doc_.Count() - 1);
    ASSERT_EQ(entry.Width, 128);
    ASSERT_EQ(entry.Height, 64);
    int mismatches = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 128; ++x) {
        const int got = entry.Pixels[static_cast<std::size_t>((63 - y) * 128 + x)];
        const int want = x < 127 ? NearestIndex(doc_.Palette, shown[static_cast<std::size_t>(y * 127 + x)]) : 0;
        if (got != want && ++mismatches <= 5) ADD_FAILURE() << x << "," << y << ": " << got << " instead of " << want;
      }
    }
  }
}

TEST_F(BitmapImportTest, ThirtyTwoBitPicturesUseAlphaOnlyWhenTheyCarryIt) {
  // Blue, green, red, alpha. Palette colour 1 is 7, 14, 21 (blue first, as the bytes are).
  for (int i = 0; i < 1024; ++i) {
    // Byte b of colour i is i * 7 * (b + 1), so colour 1 is 7, 14, 21, the exact match for both
    // test pixels.
    doc_.Palette[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i / 4) * 7 * (i % 4 + 1));
  }
  const std::vector<std::uint8_t> withAlpha = {7, 14, 21, 255, 7, 14, 21, 0};
  const std::vector<std::uint8_t> withoutAlpha = {7, 14, 21, 0, 7, 14, 21, 0};
  ASSERT_NO_THROW(ImportBitmapFile(doc_, Write("alpha.bmp", PalettedBitmap(2, 1, 32, {}, {withAlpha})), 252));
  ASSERT_NO_THROW(ImportBitmapFile(doc_, Write("plain.bmp", PalettedBitmap(2, 1, 32, {}, {withoutAlpha})), 252));
  // With one pixel opaque (255), the pixel of alpha 0 becomes transparent index 0; when every
  // alpha byte is 0 the alpha is ignored and both pixels map to colour 1.
  EXPECT_EQ(std::vector<std::uint8_t>(doc_.At(0).Pixels.begin(), doc_.At(0).Pixels.begin() + 2),
            (std::vector<std::uint8_t>{1, 0}));
  EXPECT_EQ(std::vector<std::uint8_t>(doc_.At(1).Pixels.begin(), doc_.At(1).Pixels.begin() + 2),
            (std::vector<std::uint8_t>{1, 1}));
}

TEST_F(BitmapImportTest, PicturesTooWideForAnEntryAreRefused) {
  const PaletteBytes before = doc_.Palette;
  // 32765 rounds up to 32768, one more than a 16-bit width can hold; the ImportError message must
  // name the file.
  const std::string path = Write("wide.bmp", PalettedBitmap(32765, 1, 8, {0}, {std::vector<std::uint8_t>(32765, 1)}));
  try {
    ImportBitmapFile(doc_, path, 252);
    FAIL() << "a 32765-pixel-wide picture was imported";
  } catch (const ImportError& error) {
    EXPECT_NE(std::string(error.what()).find("wide.bmp"), std::string::npos) << error.what();
  }
  ExpectUnchanged(before, 0);
}

TEST_F(BitmapImportTest, MissingAndEmptyFiles) {
  const PaletteBytes before = doc_.Palette;
  // A missing file raises MissingFileError and changes nothing.
  EXPECT_THROW(ImportBitmapFile(doc_, folder_.Path("gone.bmp"), 252), MissingFileError);
  ExpectUnchanged(before, 0);

  // A file of 0 bytes reads as an empty picture: an entry of 0 x 0 and the palette kept.
  ASSERT_NO_THROW(ImportBitmapFile(doc_, Write("empty.bmp", {}), 252));
  ExpectUnchanged(before, 1);
  EXPECT_EQ(doc_.At(0).Width, 0);
  EXPECT_EQ(doc_.At(0).Height, 0);
  EXPECT_TRUE(doc_.At(0).Pixels.empty());
  EXPECT_EQ(doc_.At(0).PX, 7);
  EXPECT_EQ(doc_.At(0).PY, -44);
}

// Covers 1, 4 and 8 bits, run-length compression, the OS/2 header, top-down rows and an odd width;
// each entry must have a width divisible by four and exactly PixelSize pixel bytes.
TEST_F(BitmapImportTest, EveryGoodPalettedCorpusFileImports) {
  const std::string corpus = std::string(ZIL_TESTDATA_DIR) + "/bmpsuite/g/";
  for (const char* name : {"pal1.bmp", "pal4.bmp", "pal4rle.bmp", "pal8.bmp", "pal8os2.bmp", "pal8rle.bmp",
                           "pal8topdown.bmp", "pal8nonsquare.bmp", "pal8w126.bmp"}) {
    ImageLibrary doc;
    ASSERT_NO_THROW(ImportBitmapFile(doc, corpus + name, 252)) << name;
    EXPECT_EQ(doc.At(0).Width % 4, 0) << name;
    EXPECT_EQ(doc.At(0).Pixels.size(), doc.At(0).PixelSize()) << name;
  }
  // The same picture stored four ways gives the same entry.
  ImageLibrary doc;
  // Bottom-up, top-down and run-length versions of the same picture must give identical pixels.
  for (const char* name : {"pal8.bmp", "pal8topdown.bmp", "pal8rle.bmp"}) ImportBitmapFile(doc, corpus + name, 252);
  EXPECT_EQ(doc.At(0).Pixels, doc.At(1).Pixels);
  EXPECT_EQ(doc.At(0).Pixels, doc.At(2).Pixels);
}

}  // namespace
}  // namespace zil
