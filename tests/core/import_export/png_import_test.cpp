// Importing PNG files: indexed ones like paletted bitmaps, every other kind mapped onto
// the library's palette; damaged files refused with the document unchanged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "core/formats/bitmap/graphic_errors.h"
#include "core/import_export/bitmap_import.h"
#include "support/png_test_util.h"
#include "support/temp_folder.h"

namespace zil {
namespace {

namespace fs = std::filesystem;
using testing_png::PngDescription;
using testing_png::WritePng;

// One pixel as 8-bit channels from which the tests build PNG samples; grey types read only R and
// A, and types without alpha ignore A.
struct Rgba {
  std::uint8_t R, G, B, A;
};

// A grey ramp (entry i is i, i, i) in which entry 9 repeats entry 5's grey.
PaletteBytes GreyRamp() {
  // Four bytes per entry with the fourth left at 0, so entry 9 (bytes 36 to 38) holds grey 5 and
  // no entry holds grey 9.
  PaletteBytes palette{};
  for (std::size_t i = 0; i < 256; ++i) {
    const auto grey = static_cast<std::uint8_t>(i == 9 ? 5 : i);
    palette[i * 4] = palette[i * 4 + 1] = palette[i * 4 + 2] = grey;
  }
  return palette;
}

class PngImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fills all 1024 palette bytes (256 entries of four) with i * 7 cut to 8 bits, e.g. byte 3
    // holds 21, so entries an import leaves alone can be told apart from those it writes.
    for (int i = 0; i < 1024; ++i) doc_.Palette[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7);
  }
  std::string Path(const std::string& name) const { return folder_.Path(name); }
  // A failed write is reported but does not stop the test; the path is returned either way.
  std::string Png(const std::string& name, const PngDescription& description) {
    const std::string path = Path(name);
    EXPECT_TRUE(WritePng(path, description)) << name;
    return path;
  }
  static std::vector<std::uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = Path(name);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned and imported.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  // Row y of the last entry, top row first, `width` pixels.
  std::vector<std::uint8_t> TopDownRow(int y, int width) const {
    const ImageEntry& entry = doc_.At(doc_.Count() - 1);
    // Entries store rows bottom first, each RowStride(Width) bytes long, so top row y is stored
    // row Height - 1 - y; with height 5, y = 0 reads stored row 4.
    const auto* row = entry.Pixels.data() + static_cast<std::size_t>(entry.Height - 1 - y) * RowStride(entry.Width);
    return std::vector<std::uint8_t>(row, row + width);
  }

  // Holds every file a test writes; doc_ is the library each import appends to.
  test_support::TempFolder folder_;
  ImageLibrary doc_;
};

TEST_F(PngImportTest, IndexedPicturesKeepIndicesAndGiveTheirColours) {
  struct Case {
    int depth;
    int colours;  // PLTE entries
    bool interlaced;
  };
  // Every bit depth a paletted PNG allows, with colour counts that are not powers of two and two
  // interlaced cases.
  const Case cases[] = {{1, 2, false}, {2, 3, false}, {4, 16, false}, {8, 253, false}, {8, 256, true}, {4, 9, true}};
  constexpr int kWidth = 7;  // rows of sub-byte depths end inside a byte
  constexpr int kHeight = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE("depth " + std::to_string(c.depth) + (c.interlaced ? " interlaced" : ""));
    PngDescription description;
    description.Width = kWidth;
    description.Height = kHeight;
    description.ColourType = PNG_COLOR_TYPE_PALETTE;
    description.BitDepth = c.depth;
    description.Interlaced = c.interlaced;
    for (int i = 0; i < c.colours; ++i) {
      description.Colours.push_back(
          png_color{static_cast<png_byte>(i), static_cast<png_byte>(255 - i), static_cast<png_byte>(i * 3)});
    }
    // Every index used, 0 and the highest among them.
    for (int i = 0; i < kWidth * kHeight; ++i)
      description.Samples.push_back(static_cast<std::uint8_t>((i * 13) % c.colours));
    const std::string path = Png("indexed.png", description);

    const int highest = c.colours - 1;
    // Each picture is imported twice, with index 0 and with its highest index as the transparent
    // one.
    for (const int transparent : {0, highest}) {
      // doc_ keeps earlier imports, which is why the new entry is always looked up as the last
      // one.
      ImageLibrary before = doc_;
      ASSERT_NO_THROW(ImportBitmapFile(doc_, path, transparent));
      const ImageEntry& entry = doc_.At(doc_.Count() - 1);
      // The entry's width is the padded row length, 8 for 7 pixels, and the padding byte of every
      // row must be 0.
      EXPECT_EQ(entry.Width, 8);
      EXPECT_EQ(entry.Height, kHeight);
      EXPECT_EQ(entry.PX, kImportedPX);
      EXPECT_EQ(entry.PY, kImportedPY);
      for (int y = 0; y < kHeight; ++y) {
        std::vector<std::uint8_t> expected;
        for (int x = 0; x < kWidth; ++x) {
          int value = description.Samples[static_cast<std::size_t>(y * kWidth + x)];
          // Index 0 leaves samples as they are; otherwise samples equal to it become 0 and samples
          // of 0 move to 52, e.g. with 16 colours 15 becomes 0, 0 becomes 52 and 7 stays 7.
          if (transparent != 0) value = value == 0 ? 52 : value == transparent ? 0 : value;
          expected.push_back(static_cast<std::uint8_t>(value));
        }
        EXPECT_EQ(TopDownRow(y, kWidth), expected) << "row " << y << ", transparent " << transparent;
        EXPECT_EQ(entry.Pixels[static_cast<std::size_t>(y * 8 + 7)], 0) << "padding of row " << y;
      }
      // The first c.colours entries take the PLTE colours stored blue, green, red with a fourth
      // byte of 0; every later entry keeps the bytes it had before.
      PaletteBytes palette = before.Palette;
      for (int i = 0; i < c.colours; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * 4;
        palette[at] = static_cast<std::uint8_t>(i * 3);
        palette[at + 1] = static_cast<std::uint8_t>(255 - i);
        palette[at + 2] = static_cast<std::uint8_t>(i);
        palette[at + 3] = 0;
      }
      EXPECT_EQ(doc_.Palette, palette);
      // Puts SetUp's palette back so the next import is compared against the same untouched
      // entries.
      doc_.Palette = before.Palette;
    }
  }
}

TEST_F(PngImportTest, TrueColourPicturesMapToTheNearestPaletteColour) {
  // On the grey ramp: a grey the palette holds at 5 and 9 maps to 5; grey 9 (no longer
  // held) is equally near 8 and 10 and maps to 8; alpha 0 gives 0 whatever the colour;
  // other alpha maps by colour; opaque black, colour 0, takes 1 (an opaque pixel is never
  // transparent); 252 stays 252 although it is
  // the transparent index (no substitution for mapped pixels).
  struct Case {
    const char* name;
    int colourType;
    int depth;
    bool interlaced;
    std::vector<Rgba> pixels;
    std::vector<std::uint8_t> expected;
    bool transparentColour = false;  // tRNS marks grey 200 as transparent
  };
  // (100, 101, 102) is nearest grey 101, at a squared distance of 2.
  const std::vector<Rgba> opaque = {{5, 5, 5, 255}, {9, 9, 9, 255},       {200, 200, 200, 255},
                                    {0, 0, 0, 255}, {100, 101, 102, 255}, {252, 252, 252, 255}};
  const std::vector<std::uint8_t> opaqueIndices = {5, 8, 200, 1, 101, 252};
  const std::vector<Rgba> alpha = {{5, 5, 5, 255}, {200, 200, 200, 0}, {100, 101, 102, 128}, {9, 9, 9, 1}};
  const std::vector<std::uint8_t> alphaIndices = {5, 0, 101, 8};
  const Case cases[] = {
      {"rgb", PNG_COLOR_TYPE_RGB, 8, false, opaque, opaqueIndices},
      {"rgb16", PNG_COLOR_TYPE_RGB, 16, false, opaque, opaqueIndices},
      {"rgb interlaced", PNG_COLOR_TYPE_RGB, 8, true, opaque, opaqueIndices},
      {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, alpha, alphaIndices},
      {"rgba16 interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 16, true, alpha, alphaIndices},
      {"grey", PNG_COLOR_TYPE_GRAY, 8, false, {{5, 5, 5, 255}, {9, 9, 9, 255}, {255, 255, 255, 255}}, {5, 8, 255}},
      {"grey alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {{5, 5, 5, 255}, {200, 200, 200, 0}}, {5, 0}},
      {"rgb with a transparent colour",
       PNG_COLOR_TYPE_RGB,
       8,
       false,
       {{200, 200, 200, 255}, {201, 201, 201, 255}},
       {0, 201},
       true},
  };
  // Set once; each case checks the import left the ramp unchanged, so the next case maps onto the
  // same palette.
  doc_.Palette = GreyRamp();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Samples per pixel from the colour type's bits: 3 for RGB, 4 for RGB with alpha, 1 for grey,
    // 2 for grey with alpha.
    const int samples = (c.colourType & PNG_COLOR_MASK_COLOR ? 3 : 1) + (c.colourType & PNG_COLOR_MASK_ALPHA ? 1 : 0);
    PngDescription description;
    description.Width = static_cast<int>(c.pixels.size());
    description.Height = 2;  // the row twice, the second reversed
    description.ColourType = c.colourType;
    description.BitDepth = c.depth;
    description.Interlaced = c.interlaced;
    std::vector<Rgba> picture = c.pixels;
    picture.insert(picture.end(), c.pixels.rbegin(), c.pixels.rend());
    for (const Rgba& p : picture) {
      const std::uint8_t values[4] = {p.R, p.G, p.B, p.A};
      for (int s = 0; s < samples; ++s) {
        // For grey types the first sample is R, equal to G and B in every grey case, and the
        // second is the alpha.
        const std::uint8_t v = samples <= 2 && s == 1 ? p.A : values[s];
        description.Samples.push_back(v);
        if (c.depth == 16) description.Samples.push_back(v);  // v * 257: exactly v in 8 bits
      }
    }
    // Makes grey 200 map to 0 while its neighbour 201 keeps its own index.
    if (c.transparentColour) {
      description.HasTransparentColour = true;
      description.TransparentColour.red = description.TransparentColour.green = description.TransparentColour.blue =
          200;
    }
    const std::string path = Png("true.png", description);
    ASSERT_NO_THROW(ImportBitmapFile(doc_, path, 252));
    EXPECT_EQ(doc_.At(doc_.Count() - 1).Width, RowStride(description.Width));
    EXPECT_EQ(TopDownRow(0, description.Width), c.expected);
    // The reversed second row shows mapping does not depend on position and that rows are not
    // swapped.
    EXPECT_EQ(TopDownRow(1, description.Width), std::vector<std::uint8_t>(c.expected.rbegin(), c.expected.rend()));
    EXPECT_EQ(doc_.Palette, GreyRamp()) << "the palette changed";
  }
}

TEST_F(PngImportTest, TheContentNotTheNameTellsThePng) {
  PngDescription description;
  description.Width = 2;
  description.Height = 1;
  description.ColourType = PNG_COLOR_TYPE_PALETTE;
  description.Colours = {{1, 2, 3}, {4, 5, 6}};
  description.Samples = {1, 0};
  // A PNG named .bmp is still read as a PNG and its pixels keep their indices.
  ASSERT_NO_THROW(ImportBitmapFile(doc_, Png("picture.bmp", description), 0));
  EXPECT_EQ(TopDownRow(0, 2), (std::vector<std::uint8_t>{1, 0}));
  // Byte 6 is the third byte of entry 1, the red of colour {4, 5, 6}, since entries are stored
  // blue, green, red.
  EXPECT_EQ(doc_.Palette[6], 4);  // red of colour 1

  // A BMP copied under a .png name is read as a BMP and becomes the second entry.
  const std::string bitmap = Write("bitmap.png", Bytes(std::string(ZIL_TESTDATA_DIR) + "/bmpsuite/g/pal8.bmp"));
  ASSERT_NO_THROW(ImportBitmapFile(doc_, bitmap, 252));
  EXPECT_EQ(doc_.At(1).Width, 128);
}

TEST_F(PngImportTest, DamagedFilesAreRefusedAndChangeNothing) {
  PngDescription description;
  description.Width = 40;
  description.Height = 30;
  description.ColourType = PNG_COLOR_TYPE_RGB;
  for (int i = 0; i < 40 * 30 * 3; ++i) description.Samples.push_back(static_cast<std::uint8_t>(i * 7 + i / 97));
  const std::vector<std::uint8_t> good = Bytes(Png("good.png", description));
  ASSERT_GT(good.size(), 100u);
  // The first IDAT chunk's data starts after signature (8), IHDR (25) and the IDAT length and type.
  ASSERT_EQ(std::string(good.begin() + 37, good.begin() + 41), "IDAT");

  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  // Cuts after the signature, inside IHDR, right after IHDR (8 + 25), inside the first IDAT,
  // halfway, without the 12-byte IEND chunk, and one byte short.
  for (const std::size_t length : {std::size_t{8}, std::size_t{20}, std::size_t{33}, std::size_t{60}, good.size() / 2,
                                   good.size() - 12, good.size() - 1}) {
    cases.push_back({"cut", std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(length))});
  }
  std::vector<std::uint8_t> badHeader = good;
  // Bytes 16 to 28 are IHDR's 13 data bytes after the signature, length and type, so byte 29 is
  // the first CRC byte.
  badHeader[29] ^= 0x01;  // IHDR's CRC
  cases.push_back({"IHDR CRC", badHeader});
  std::vector<std::uint8_t> badData = good;
  badData[50] ^= 0x10;  // inside the compressed pixels: the IDAT CRC no longer matches
  cases.push_back({"IDAT CRC", badData});

  // Taken once: every refused import must leave doc_ exactly as it was, so the same snapshot holds
  // for every case.
  const ImageLibrary before = doc_;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string path = Write("damaged" + std::to_string(i) + ".png", cases[i].bytes);
    try {
      ImportBitmapFile(doc_, path, 252);
      ADD_FAILURE() << cases[i].name << " " << cases[i].bytes.size() << ": imported";
    } catch (const ImportError& error) {
      // The message must begin with the file's path and a colon.
      EXPECT_EQ(std::string(error.what()).rfind(path + ": ", 0), 0u) << error.what();
    }
    EXPECT_EQ(doc_.Count(), before.Count());
    EXPECT_EQ(doc_.Palette, before.Palette);
  }
}

TEST_F(PngImportTest, EveryCutAndManyChangedBytesFailCleanly) {
  // Each of libpng's error paths (header, palette, pixels of each pass, end) is taken
  // by some cut; a failure must leave the document as it was and say which file.
  PngDescription indexed;
  // A 9 x 7 interlaced 4-bit picture: every Adam7 pass holds pixels and each 9-pixel row ends
  // inside a byte.
  indexed.Width = 9;
  indexed.Height = 7;
  indexed.ColourType = PNG_COLOR_TYPE_PALETTE;
  indexed.BitDepth = 4;
  indexed.Interlaced = true;
  indexed.Colours = std::vector<png_color>(16, png_color{10, 20, 30});
  for (int i = 0; i < 63; ++i) indexed.Samples.push_back(static_cast<std::uint8_t>(i % 16));
  PngDescription rgba = indexed;
  rgba.ColourType = PNG_COLOR_TYPE_RGB_ALPHA;
  rgba.BitDepth = 8;
  rgba.Colours.clear();
  rgba.Samples.clear();
  for (int i = 0; i < 63 * 4; ++i) rgba.Samples.push_back(static_cast<std::uint8_t>(i * 31));

  // A fixed seed makes the 300 changed files the same on every run.
  std::mt19937 random(99);
  for (const PngDescription* description : {&indexed, &rgba}) {
    const std::vector<std::uint8_t> good = Bytes(Png("sweep.png", *description));
    std::vector<std::vector<std::uint8_t>> variants;
    // Every cut that keeps the whole signature, lengths 8 to size - 1, gives the first size - 8
    // variants.
    for (std::size_t length = 8; length < good.size(); ++length) {
      variants.emplace_back(good.begin(), good.begin() + static_cast<long>(length));
    }
    for (int i = 0; i < 300; ++i) {
      std::vector<std::uint8_t> changed = good;
      // Changes one byte past the signature by XOR with 1 to 255, so the byte always differs from
      // the good one.
      changed[8 + random() % (good.size() - 8)] ^= static_cast<std::uint8_t>(1 + random() % 255);
      variants.push_back(changed);
    }
    for (std::size_t i = 0; i < variants.size(); ++i) {
      const std::string path = Write("variant.png", variants[i]);
      // Taken per variant, since a changed file that still decodes appends an entry.
      const ImageLibrary before = doc_;
      try {
        ImportBitmapFile(doc_, path, 252);
        const ImageEntry& entry = doc_.At(doc_.Count() - 1);
        // A changed byte may still give a decodable file; then the pixel buffer must be exactly
        // the size the entry's dimensions call for.
        EXPECT_EQ(entry.Pixels.size(), entry.PixelSize()) << "variant " << i;
        // Variants below size - 8 are cuts, and none may import.
        EXPECT_GE(i, good.size() - 8) << "a cut file was imported";
      } catch (const ImportError& error) {
        EXPECT_EQ(std::string(error.what()).rfind(path + ": ", 0), 0u) << error.what();
        EXPECT_EQ(doc_.Count(), before.Count()) << "variant " << i;
        EXPECT_EQ(doc_.Palette, before.Palette) << "variant " << i;
      }
    }
  }
}

TEST_F(PngImportTest, PicturesTooLargeForAnEntryAreRefusedBeforeReading) {
  PngDescription description;
  description.Width = 1;
  description.Height = 1;
  description.ColourType = PNG_COLOR_TYPE_GRAY;
  description.Samples = {7};
  const std::vector<std::uint8_t> small = Bytes(Png("small.png", description));
  struct Case {
    std::uint32_t width, height;
  };
  // Just over each limit (width 32765, height 32768), both far over, and the largest width a PNG
  // header can hold.
  const Case cases[] = {{32765, 1}, {1, 32768}, {40000, 40000}, {0x7FFFFFFF, 1}};
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = small;
    for (int i = 0; i < 4; ++i) {
      // Writes width big-endian into IHDR bytes 16 to 19 and height into 20 to 23; 32765 gives 0,
      // 0, 127, 253.
      bytes[16 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(c.width >> (24 - 8 * i));
      bytes[20 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(c.height >> (24 - 8 * i));
    }
    const std::string path = Write("large.png", bytes);
    try {
      ImportBitmapFile(doc_, path, 252);
      ADD_FAILURE() << c.width << " x " << c.height << ": imported";
    } catch (const ImportError& error) {
      EXPECT_EQ(std::string(error.what()), path + ": the picture is " + std::to_string(c.width) + " x " +
                                               std::to_string(c.height) +
                                               " pixels; images can be at most 32764 x 32767");
    }
    // The fixture starts empty and every case is refused, so no entry is ever added.
    EXPECT_EQ(doc_.Count(), 0);
  }
}

}  // namespace
}  // namespace zil
