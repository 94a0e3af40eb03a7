// Reading bitmap files built byte by byte in the tests: layouts, run-length
// decoding at exact positions, and files that must be refused with a fixed message.
#include "core/formats/bitmap/bitmap_reader.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/formats/bitmap/dib.h"
#include "core/formats/bitmap/graphic_errors.h"

namespace zil {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes little-endian, low byte first, so Put16(out, 0x1234) appends 0x34 then 0x12. The casts
// drop any bits above 16.
void Put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// What a test file holds; every field is written as given, nothing is checked.
struct BmpFile {
  // Width and Height are signed so tests can write negative values; a negative Height marks a
  // top-down file.
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::uint32_t BitCount = 8;
  std::uint32_t Compression = 0;
  std::uint32_t ImageSize = 0;
  std::uint32_t ColorsUsed = 0;
  bool Core = false;
  // Build pads or cuts the header to exactly 14 + HeaderSize bytes. HeaderSize therefore also
  // decides where the masks and the colour table begin.
  std::uint32_t HeaderSize = 40;           // for an information header
  std::vector<std::uint32_t> Masks;        // written after the header
  std::vector<std::uint32_t> HeaderMasks;  // written into a longer header, from its byte 40
  // The values wrap past 255, so for example colour 100 has red 300 mod 256 = 44.
  int ColorEntries = 0;                    // written colour entries: colour i is (blue i, green 2i, red 3i)
  std::size_t Gap = 0;                     // bytes between the colour table and the pixels
  bool OffsetInHeader = true;              // write the real pixel offset into the file header
  std::uint32_t ForcedOffset = 0;          // used when OffsetInHeader is false
  Bytes Pixels;

  // Writes the 14-byte file header with a zero pixel offset, then the core or information header,
  // masks, colour table and gap. Bytes 10..13 are patched with the size reached so far, so by
  // default the offset points exactly at the first pixel byte.
  Bytes Build() const {
    Bytes out = {'B', 'M'};
    Put32(out, 0);  // file size (not used)
    Put32(out, 0);
    Put32(out, 0);  // pixel offset, patched below
    // The 12-byte core header stores width and height in 16 bits, so larger or negative values are
    // cut to their low 16 bits.
    if (Core) {
      Put32(out, 12);
      Put16(out, static_cast<std::uint32_t>(Width));
      Put16(out, static_cast<std::uint32_t>(Height));
      Put16(out, 1);
      Put16(out, BitCount);
    } else {
      Put32(out, HeaderSize);
      Put32(out, static_cast<std::uint32_t>(Width));
      Put32(out, static_cast<std::uint32_t>(Height));
      Put16(out, 1);
      Put16(out, BitCount);
      Put32(out, Compression);
      Put32(out, ImageSize);
      Put32(out, 2835);
      Put32(out, 2835);
      Put32(out, ColorsUsed);
      Put32(out, 0);
      for (std::uint32_t mask : HeaderMasks) Put32(out, mask);
      // With HeaderSize 124 this zero-fills up to byte 138 after any header masks. A HeaderSize
      // below 40 would cut the fields just written.
      out.resize(14 + HeaderSize, 0);
    }
    for (std::uint32_t mask : Masks) Put32(out, mask);
    for (int i = 0; i < ColorEntries; ++i) {
      out.push_back(static_cast<std::uint8_t>(i));
      out.push_back(static_cast<std::uint8_t>(2 * i));
      out.push_back(static_cast<std::uint8_t>(3 * i));
      if (!Core) out.push_back(0);
    }
    // The gap is filled with 0xEE, so pixels read from the gap instead of from the offset would
    // not match the expected rows.
    out.resize(out.size() + Gap, 0xEE);
    // ForcedOffset lets a test point the header at 0, into the colour table or past the end of the
    // file.
    const auto offset = OffsetInHeader ? static_cast<std::uint32_t>(out.size()) : ForcedOffset;
    for (int i = 0; i < 4; ++i) out[10 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(offset >> (8 * i));
    out.insert(out.end(), Pixels.begin(), Pixels.end());
    return out;
  }
};

// An 8-bit picture of width 5 (row stride 8), pixel (x, y) = 10 * y + x for buffer row y.
Bytes Rows8(int width, int height, bool topDown) {
  // Rows are padded to a multiple of 4 bytes: width 5 gives stride 8, and width 4 gives stride 4.
  const int stride = (width + 3) / 4 * 4;
  Bytes out(static_cast<std::size_t>(stride * height), 0);
  for (int y = 0; y < height; ++y) {
    // For a top-down file, buffer row y is stored at file row height-1-y. A top-down file and a
    // bottom-up file built from the same values therefore decode to the same buffer.
    const int fileRow = topDown ? height - 1 - y : y;
    for (int x = 0; x < width; ++x)
      out[static_cast<std::size_t>(fileRow * stride + x)] = static_cast<std::uint8_t>(10 * y + x);
  }
  return out;
}

Bytes PixelsOf(Dib& dib) {
  const std::uint8_t* p = dib.PixelBuffer();
  if (!p) return {};
  // Copies RowBytes × Height bytes, the whole buffer including row padding. It returns an empty
  // vector when there is no pixel buffer.
  return Bytes(p, p + static_cast<std::size_t>(dib.RowBytes()) * static_cast<std::size_t>(dib.Height()));
}

// An 8-bit, bottom-up picture with a full 256-entry colour table, so its pixels start at 14 + 40 +
// 1024 = 1078.
BmpFile Pal8(int width, int height) {
  BmpFile f;
  f.Width = width;
  f.Height = height;
  f.ColorEntries = 256;
  f.Pixels = Rows8(width, height, false);
  return f;
}

TEST(BitmapReader, TopDownReadsLikeBottomUp) {
  BmpFile up = Pal8(5, 3);
  BmpFile down = up;
  // A negative height marks the same 3 rows stored top-down; Height() still reports 3.
  down.Height = -3;
  down.Pixels = Rows8(5, 3, true);
  Dib a, b;
  a.ReadBitmapBytes(up.Build());
  b.ReadBitmapBytes(down.Build());
  EXPECT_EQ(b.Width(), 5);
  EXPECT_EQ(b.Height(), 3);
  EXPECT_EQ(b.RowBytes(), 8);
  EXPECT_TRUE(b.IsMemoryImage());
  EXPECT_EQ(PixelsOf(a), PixelsOf(b));
  // Pixel (4, 2) is 10 × 2 + 4 = 24 in both readings.
  EXPECT_EQ(PixelsOf(a)[2 * 8 + 4], 24);  // buffer row 2, column 4
}

TEST(BitmapReader, ColorTableOfSixteenEntries) {
  BmpFile f = Pal8(4, 2);
  // With ColorsUsed 16, only 16 four-byte entries are read. Entries 16..255 stay zero, and the
  // pixels start at 54 + 64 = 118.
  f.ColorsUsed = 16;
  f.ColorEntries = 16;
  Dib dib;
  dib.ReadBitmapBytes(f.Build());
  EXPECT_EQ(dib.FileColorCount(), 16);
  EXPECT_EQ(dib.PaletteCount(), 256);
  EXPECT_EQ(dib.Colors[15 * 4 + 0], 15);
  EXPECT_EQ(dib.Colors[15 * 4 + 1], 30);
  EXPECT_EQ(dib.Colors[15 * 4 + 2], 45);
  for (std::size_t i = 16 * 4; i < 1024; ++i) ASSERT_EQ(dib.Colors[i], 0) << i;
  EXPECT_EQ(PixelsOf(dib), Rows8(4, 2, false));  // pixels right after the 16th entry

  // 300 entries are written with the pixel offset forced to 0. The check covers only that reading
  // does not throw and that the colour count is cut to 256.
  f.ColorsUsed = 300;  // more than a colour table holds: cut to 256
  f.ColorEntries = 300;
  f.OffsetInHeader = false;
  f.ForcedOffset = 0;
  Dib big;
  EXPECT_NO_THROW(big.ReadBitmapBytes(f.Build()));
  EXPECT_EQ(big.FileColorCount(), 256);
}

// Core-header colours are 3 bytes each; the reader stores them as 4 bytes with a zero fourth byte.
TEST(BitmapReader, CoreHeaderWidensThreeByteColours) {
  BmpFile f;
  f.Core = true;
  f.Width = 3;
  f.Height = 2;
  f.BitCount = 4;
  f.ColorEntries = 16;
  // Width 3 at 4 bits needs 2 bytes per row, padded to 4, so the two rows take 8 bytes.
  f.Pixels = {0x12, 0x30, 0, 0, 0xFE, 0xD0, 0, 0};
  Dib dib;
  dib.ReadBitmapBytes(f.Build());
  EXPECT_EQ(dib.BitCount(), 4);
  EXPECT_EQ(dib.FileColorCount(), 16);
  EXPECT_EQ(dib.Colors[5 * 4 + 0], 5);
  EXPECT_EQ(dib.Colors[5 * 4 + 1], 10);
  EXPECT_EQ(dib.Colors[5 * 4 + 2], 15);
  EXPECT_EQ(dib.Colors[5 * 4 + 3], 0);
  EXPECT_EQ(dib.Colors[16 * 4], 0);
  EXPECT_EQ(PixelsOf(dib), f.Pixels);
}

TEST(BitmapReader, DeepPicturesAndTheirFormats) {
  BmpFile rgb24;
  rgb24.Width = 2;
  rgb24.Height = 1;
  rgb24.BitCount = 24;
  // Two 3-byte pixels make 6 bytes, padded to an 8-byte row.
  rgb24.Pixels = {1, 2, 3, 4, 5, 6, 0, 0};
  Dib a;
  a.ReadBitmapBytes(rgb24.Build());
  EXPECT_EQ(a.BitCount(), 24);
  EXPECT_EQ(a.PaletteCount(), 0);
  EXPECT_EQ(a.FileColorCount(), 0);
  EXPECT_EQ(a.PaletteHandle(), nullptr);

  BmpFile rgb16;
  rgb16.Width = 2;
  rgb16.Height = 1;
  rgb16.BitCount = 16;
  rgb16.Pixels = Bytes(4, 0);
  Dib b;
  b.ReadBitmapBytes(rgb16.Build());
  // A 16-bit file without masks gets a 5-5-5 layout: red mask 0x7C00 and 5 green bits.
  EXPECT_EQ(b.PixelFormat.RedMask, 0x7C00);
  EXPECT_EQ(b.PixelFormat.GreenBits, 5);

  // Compression 3 reads three masks after the 40-byte header. Masks 0xF800, 0x7E0 and 0x1F make a
  // 5-6-5 layout with 6 green bits.
  rgb16.Compression = 3;
  rgb16.Masks = {0xF800, 0x7E0, 0x1F};
  b.ReadBitmapBytes(rgb16.Build());
  EXPECT_EQ(b.PixelFormat.GreenMask, 0x7E0);
  EXPECT_EQ(b.PixelFormat.GreenBits, 6);

  // Masks of the right widths but at other places would give wrong colours.
  BmpFile swapped;
  swapped.Width = 1;
  swapped.Height = 1;
  swapped.BitCount = 32;
  swapped.Compression = 3;
  // Red in the low byte and blue in the third byte are refused. Because b already holds the 16-bit
  // picture, the check that follows shows that a refused read leaves the Dib unchanged.
  swapped.Masks = {0xFF, 0xFF00, 0xFF0000};
  swapped.Pixels = Bytes(4, 0);
  try {
    b.ReadBitmapBytes(swapped.Build());
    FAIL() << "swapped masks accepted";
  } catch (const InvalidGraphicOperationError& e) {
    EXPECT_STREQ(e.what(), "PixelFormat in invalid");
  }
  EXPECT_EQ(b.BitCount(), 16);  // kept the picture it had
}

TEST(BitmapReader, EmptyAndHeaderOnlyFiles) {
  Dib dib;
  dib.ReadBitmapBytes(Pal8(4, 1).Build());
  const auto before = dib.Image();
  // An empty buffer is a no-op: the same image object is kept.
  dib.ReadBitmapBytes({});  // 0 bytes: nothing changes
  EXPECT_EQ(dib.Image(), before);

  // Only a 14-byte file header, with nothing after it. The reader replaces the picture with a new
  // empty image that is not the shared EmptyImage().
  const Bytes headerOnly = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  dib.ReadBitmapBytes(headerOnly);
  EXPECT_NE(dib.Image(), before);
  EXPECT_NE(dib.Image(), EmptyImage());
  EXPECT_TRUE(dib.Empty());
  EXPECT_EQ(dib.Width(), 0);
  EXPECT_EQ(dib.PixelBuffer(), nullptr);
}

// Buffer rows of a decoded picture, bottom row first, as text of hex digits.
std::vector<std::string> DecodedRows(Dib& dib) {
  std::vector<std::string> rows;
  const std::uint8_t* p = dib.PixelBuffer();
  for (int y = 0; y < dib.Height(); ++y) {
    std::string row;
    for (int x = 0; x < dib.Width(); ++x) {
      const std::uint8_t* r = p + y * dib.RowBytes();
      const int v = dib.BitCount() == 8 ? r[x] : (x & 1 ? r[x / 2] & 0xF : r[x / 2] >> 4);
      row += "0123456789abcdef"[v & 0xF];
    }
    rows.push_back(row);
  }
  return rows;
}

BmpFile RunLengthFile(std::uint32_t bits, int width, int height, Bytes data) {
  BmpFile f;
  f.Width = width;
  f.Height = height;
  f.BitCount = bits;
  // Compression 1 goes with 8 bits and 2 with 4 bits, and ImageSize is set to the exact length of
  // the run-length data.
  f.Compression = bits == 8 ? 1 : 2;
  f.ColorEntries = bits == 8 ? 256 : 16;
  f.ImageSize = static_cast<std::uint32_t>(data.size());
  f.Pixels = std::move(data);
  return f;
}

struct RunLengthCase {
  const char* name;
  std::uint32_t bits;
  int width, height;
  Bytes data;
  std::vector<std::string> rows;  // bottom row first
};

class BitmapReaderRunLength : public testing::TestWithParam<RunLengthCase> {};

// IsCompressed is true after reading and false after DecodedRows asks for the pixel buffer, so
// decoding waits until the pixels are needed.
TEST_P(BitmapReaderRunLength, DecodesAtExactPositions) {
  const RunLengthCase& c = GetParam();
  Dib dib;
  dib.ReadBitmapBytes(RunLengthFile(c.bits, c.width, c.height, c.data).Build());
  EXPECT_TRUE(dib.IsCompressed());
  EXPECT_EQ(DecodedRows(dib), c.rows);
  EXPECT_FALSE(dib.IsCompressed());
  EXPECT_EQ(dib.BitCount(), static_cast<std::int32_t>(c.bits));
}

// Trace of Rle8Elements: {3,7} writes 7 at x 0..2 of row 0, and {0,3,1,2,3,0} writes 1,2,3 and
// skips the padding byte. {0,0} moves to row 1, which is never written and stays zero. {0,2,1,1}
// moves right 1 and up 1 to (1, 2), {2,9} writes two 9s there, and {0,1} ends the picture.
INSTANTIATE_TEST_SUITE_P(
    Cases, BitmapReaderRunLength,
    testing::Values(
        // run of 3, absolute run of 3 (padded to even), end of line, delta (+1, +1), run, end of picture
        RunLengthCase{"Rle8Elements",
                      8,
                      6,
                      3,
                      {3, 7, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 1, 1, 2, 9, 0, 1},
                      {"777123", "000000", "099000"}},
        // 4-bit: run alternating nibbles, absolute run of 5 nibbles (3 bytes, padded), line end
        RunLengthCase{"Rle4Elements", 4, 6, 2, {5, 0xAB, 0, 0, 0, 5, 0x12, 0x34, 0x50, 0, 0, 1}, {"ababa0", "123450"}},
        // a run past the row end is cut there; the next row stays untouched
        RunLengthCase{"RunCutAtRowEnd", 8, 3, 2, {200, 5, 0, 0, 1, 6}, {"555", "600"}},
        // a move beyond the last row ends decoding
        RunLengthCase{"DeltaPastLastRow", 8, 2, 2, {1, 4, 0, 2, 0, 9, 1, 8}, {"40", "00"}},
        // end of line on the last row ends decoding
        RunLengthCase{"LineEndPastLastRow", 8, 2, 1, {0, 0, 2, 8}, {"00"}},
        // data that stops inside an absolute run keeps what came before
        RunLengthCase{"Truncated", 8, 4, 2, {2, 3, 0, 0, 0, 4, 6, 7}, {"3300", "6700"}},
        // an absolute run longer than the row: cut; the padding byte is skipped
        RunLengthCase{"AbsolutePastRowEnd", 8, 2, 1, {0, 3, 1, 2, 3, 0, 0, 1}, {"12"}}),
    [](const testing::TestParamInfo<RunLengthCase>& info) { return std::string(info.param.name); });

// An ImageSize of 0, or one larger than the file, makes the reader take every byte up to the end
// of the file as run-length data.
TEST(BitmapReader, RunLengthSizeFieldFallsBackToTheRestOfTheFile) {
  const Bytes data = {2, 1, 0, 1};
  for (std::uint32_t imageSize : {0u, 1000u}) {
    BmpFile f = RunLengthFile(8, 2, 1, data);
    f.ImageSize = imageSize;
    Dib dib;
    dib.ReadBitmapBytes(f.Build());
    // Before decoding, PixelData holds the 4 compressed bytes.
    EXPECT_EQ(dib.Image()->PixelData.size(), data.size());
    EXPECT_EQ(DecodedRows(dib), std::vector<std::string>{"11"});
  }
}

TEST(BitmapReader, PixelOffsetOfTheFileHeader) {
  BmpFile f = Pal8(4, 2);
  // The header offset counts the 6 gap bytes, so reading starts after them.
  f.Gap = 6;  // the header's offset points past the gap
  Dib dib;
  dib.ReadBitmapBytes(f.Build());
  EXPECT_EQ(PixelsOf(dib), f.Pixels);

  // Offsets inside the colour table or past the end of the file are not used.
  for (std::uint32_t offset : {0u, 100u, 100000u}) {
    // Offset 0 lies before the colour table, 100 lies inside it (bytes 54..1077), and 100000 lies
    // past the end of the file. Each time the pixels are still found right after the colour table.
    BmpFile plain = Pal8(4, 2);
    plain.OffsetInHeader = false;
    plain.ForcedOffset = offset;
    Dib other;
    other.ReadBitmapBytes(plain.Build());
    EXPECT_EQ(PixelsOf(other), plain.Pixels) << offset;
  }
}

struct BadFile {
  const char* name;
  Bytes bytes;
  const char* message;
};

// Builds the bytes at once, so each refused case holds a fixed byte vector.
BadFile Bad(const char* name, BmpFile f, const char* message) { return {name, f.Build(), message}; }

// Changes a copy; capture-free lambdas convert to the function pointer taken here.
BmpFile With(BmpFile f, void (*change)(BmpFile&)) {
  change(f);
  return f;
}

// A picture in a 40-byte header and the same picture in a longer header: both read alike.
struct LongerHeaderCase {
  const char* name;
  BmpFile plain;
  BmpFile longer;
};

// For compression 3, the masks move from after the header into it at byte 40, with a zero alpha
// mask added to make four. Otherwise the given headerMasks are written there, and the Masks after
// the header stay as they were.
BmpFile InLongerHeader(BmpFile f, std::uint32_t size, std::vector<std::uint32_t> headerMasks = {}) {
  f.HeaderSize = size;
  if (f.Compression == 3) {
    headerMasks = f.Masks;
    headerMasks.resize(4, 0);
    f.Masks.clear();
  }
  f.HeaderMasks = std::move(headerMasks);
  return f;
}

BmpFile Deep(std::uint32_t bits, std::vector<std::uint32_t> masks) {
  BmpFile f;
  f.Width = 3;
  f.Height = 2;
  f.BitCount = bits;
  f.Compression = masks.empty() ? 0 : 3;
  f.Masks = std::move(masks);
  for (std::size_t i = 0; i < static_cast<std::size_t>(RowBytesFor(3, bits) * 2); ++i)
    f.Pixels.push_back(static_cast<std::uint8_t>(i * 7));
  return f;
}

BmpFile WithProfileGap(BmpFile f) {
  // 40 filler bytes sit between the colour table and the pixels; Build's offset still points past
  // them.
  f.Gap = 40;  // a colour profile may sit between the colour table and the pixels
  return f;
}

class BitmapReaderLongerHeaders : public testing::TestWithParam<LongerHeaderCase> {};

// Every field compared must match the 40-byte reading, and the last check keeps two empty buffers
// from passing as equal.
TEST_P(BitmapReaderLongerHeaders, ReadLikeTheFortyByteHeader) {
  const LongerHeaderCase& c = GetParam();
  Dib plain, longer;
  plain.ReadBitmapBytes(c.plain.Build());
  longer.ReadBitmapBytes(c.longer.Build());
  EXPECT_EQ(longer.Width(), plain.Width());
  EXPECT_EQ(longer.Height(), plain.Height());
  EXPECT_EQ(longer.BitCount(), plain.BitCount());
  EXPECT_EQ(longer.FileColorCount(), plain.FileColorCount());
  EXPECT_EQ(longer.Colors, plain.Colors);
  EXPECT_TRUE(longer.PixelFormat.SameMasks(plain.PixelFormat));
  EXPECT_EQ(PixelsOf(longer), PixelsOf(plain));
  EXPECT_FALSE(PixelsOf(plain).empty());
}

BmpFile Sixteen(BmpFile f) {
  // Limits both the table size field and the written entries to 16, so the pixels follow directly
  // after 64 colour bytes.
  f.ColorsUsed = 16;
  f.ColorEntries = 16;
  return f;
}

// The last case shows that compression 6 with four masks after a 40-byte header reads like
// compression 3 with three masks.
INSTANTIATE_TEST_SUITE_P(
    Cases, BitmapReaderLongerHeaders,
    testing::Values(
        LongerHeaderCase{"Pal8V4", Pal8(5, 3), InLongerHeader(Pal8(5, 3), 108)},
        LongerHeaderCase{"Pal8V5", Sixteen(Pal8(5, 3)), WithProfileGap(InLongerHeader(Sixteen(Pal8(5, 3)), 124))},
        // The masks of an uncompressed file are not used, whatever they say.
        LongerHeaderCase{"Rgb24V5WithUnusedMasks", Deep(24, {}),
                         InLongerHeader(Deep(24, {}), 124, {0xFF, 0xFF00, 0xFF0000, 0xFF000000})},
        LongerHeaderCase{"Rle8V5", RunLengthFile(8, 6, 2, {3, 7, 0, 0, 2, 9, 0, 1}),
                         InLongerHeader(RunLengthFile(8, 6, 2, {3, 7, 0, 0, 2, 9, 0, 1}), 124)},
        LongerHeaderCase{"Rle4V4", RunLengthFile(4, 6, 1, {5, 0xAB, 0, 1}),
                         InLongerHeader(RunLengthFile(4, 6, 1, {5, 0xAB, 0, 1}), 108)},
        LongerHeaderCase{"Rgb16MasksInV4", Deep(16, {0xF800, 0x7E0, 0x1F}),
                         InLongerHeader(Deep(16, {0xF800, 0x7E0, 0x1F}), 108)},
        LongerHeaderCase{"Rgb16MasksIn52", Deep(16, {0xF800, 0x7E0, 0x1F}),
                         InLongerHeader(Deep(16, {0xF800, 0x7E0, 0x1F}), 52)},
        LongerHeaderCase{"Rgb32MasksIn56", Deep(32, {0xFF0000, 0xFF00, 0xFF}),
                         InLongerHeader(Deep(32, {0xFF0000, 0xFF00, 0xFF}), 56)},
        LongerHeaderCase{"Rgb32AlphaBitFieldsAfter40", Deep(32, {0xFF0000, 0xFF00, 0xFF}),
                         With(Deep(32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}), [](BmpFile& f) { f.Compression = 6; })}),
    [](const testing::TestParamInfo<LongerHeaderCase>& info) { return std::string(info.param.name); });

// The cases give these results. Three masks with no alpha field leave alpha unstated. An
// uncompressed file ignores its header masks. An alpha mask of 0 means no alpha, and 0xFF000000
// means the fourth byte is alpha.
TEST(BitmapReader, AlphaMaskOfThirtyTwoBitPictures) {
  const struct {
    const char* name;
    BmpFile file;
    AlphaUse alpha;
  } cases[] = {
      {"no alpha mask", Deep(32, {0xFF0000, 0xFF00, 0xFF}), AlphaUse::Unstated},
      {"uncompressed", InLongerHeader(Deep(32, {}), 124, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}), AlphaUse::Unstated},
      {"alpha mask 0", InLongerHeader(Deep(32, {0xFF0000, 0xFF00, 0xFF}), 124), AlphaUse::None},
      {"alpha in the fourth byte", InLongerHeader(Deep(32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}), 124),
       AlphaUse::FourthByte},
  };
  for (const auto& c : cases) {
    Dib dib;
    dib.ReadBitmapBytes(c.file.Build());
    EXPECT_EQ(dib.Alpha(), c.alpha) << c.name;
    // The same AlphaUse is expected after MakeDrawable as after reading.
    dib.MakeDrawable();  // a copy of the picture says the same
    EXPECT_EQ(dib.Alpha(), c.alpha) << c.name;
  }
}

class BitmapReaderRefuses : public testing::TestWithParam<BadFile> {};

// Each refused file throws a GraphicError with the exact message. The Dib keeps the picture it
// held before, as the same image object.
TEST_P(BitmapReaderRefuses, WithItsMessageAndKeepsThePicture) {
  const BadFile& c = GetParam();
  Dib dib;
  dib.ReadBitmapBytes(Pal8(2, 2).Build());
  const auto before = dib.Image();
  try {
    dib.ReadBitmapBytes(c.bytes);
    FAIL() << "accepted";
  } catch (const GraphicError& e) {
    EXPECT_STREQ(e.what(), c.message);
  }
  EXPECT_EQ(dib.Image(), before);
}

Bytes NotBm() {
  Bytes bytes = Pal8(2, 2).Build();
  // Only the second signature byte is changed, to 'A'.
  bytes[1] = 'A';
  return bytes;
}

Bytes Truncated(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// The cuts fall at set points. 13 bytes cuts the file header, and 16 holds only two of the four
// header-size bytes. 30 cuts the 40-byte header (14 + 40 = 54), 154 cuts the colour table, and the
// last case drops the final pixel byte. Cuts within the 14-byte file header or before the full
// header-size field give "DIB is invalid"; later cuts give "Stream read error".
INSTANTIATE_TEST_SUITE_P(
    Cases, BitmapReaderRefuses,
    testing::Values(
        BadFile{"OneByte", {'B'}, "DIB is invalid"},
        BadFile{"ThirteenBytes", Truncated(Pal8(2, 2).Build(), 13), "DIB is invalid"},
        BadFile{"NotBM", NotBm(), "DIB is invalid"},
        BadFile{"TwoBytesOfHeaderSize", Truncated(Pal8(2, 2).Build(), 16), "DIB is invalid"},
        BadFile{"InfoHeaderCut", Truncated(Pal8(2, 2).Build(), 30), "Stream read error"},
        BadFile{"ColourTableCut", Truncated(Pal8(2, 2).Build(), 54 + 100), "Stream read error"},
        BadFile{"PixelsCut", Truncated(Pal8(2, 2).Build(), Pal8(2, 2).Build().size() - 1), "Stream read error"},
        Bad("Header100", With(Pal8(2, 2), [](BmpFile& f) { f.HeaderSize = 100; }),
            "DIB is invalid: a 100-byte information header is not read (only 12, 40, 52, 56, 108 and 124 bytes)"),
        Bad("OS2Header64", With(Pal8(2, 2), [](BmpFile& f) { f.HeaderSize = 64; }),
            "DIB is invalid: an OS/2 2.x header (64 bytes) is not read"),
        BadFile{"V5HeaderCut", Truncated(With(Pal8(2, 2), [](BmpFile& f) { f.HeaderSize = 124; }).Build(), 14 + 100),
                "Stream read error"},
        Bad("Compression4", With(Pal8(2, 2), [](BmpFile& f) { f.Compression = 4; }),
            "DIB is invalid: JPEG pixels (compression 4) are not read"),
        Bad("Compression5", With(Pal8(2, 2), [](BmpFile& f) { f.Compression = 5; }),
            "DIB is invalid: PNG pixels (compression 5) are not read"),
        Bad("Compression7", With(Pal8(2, 2), [](BmpFile& f) { f.Compression = 7; }),
            "DIB is invalid: compression 7 is unknown"),
        Bad("PartialAlphaMask",
            With(BmpFile{},
                 [](BmpFile& f) {
                   f.Width = f.Height = 1;
                   f.BitCount = 32;
                   f.Compression = 3;
                   f.HeaderSize = 124;
                   // The alpha mask covers only part of the fourth byte, so this layout is
                   // refused.
                   f.HeaderMasks = {0xFF0000, 0xFF00, 0xFF, 0x0F000000};
                   f.Pixels = Bytes(4, 0);
                 }),
            "PixelFormat in invalid"),
        Bad("AlphaMaskCut",
            With(BmpFile{},
                 [](BmpFile& f) {
                   f.BitCount = 32;
                   // Compression 6 needs four masks after the 40-byte header. Only three are
                   // written and there are no pixels, so the read runs out.
                   f.Compression = 6;
                   f.Masks = {0xFF0000, 0xFF00, 0xFF};
                 }),
            "Stream read error"),
        Bad("TwoBits",
            With(Pal8(2, 2),
                 [](BmpFile& f) {
                   // 2 bits per pixel is refused, even with a matching 4-entry table.
                   f.BitCount = 2;
                   f.ColorEntries = 4;
                 }),
            "Bitcount in invalid (2)"),
        Bad("Mask444",
            With(Pal8(2, 2),
                 [](BmpFile& f) {
                   f.BitCount = 16;
                   f.Compression = 3;
                   // 4-4-4 masks are refused even though they do not overlap.
                   f.Masks = {0xF00, 0xF0, 0xF};
                 }),
            "PixelFormat in invalid"),
        Bad("MasksCut",
            With(BmpFile{},
                 [](BmpFile& f) {
                   f.BitCount = 16;
                   f.Compression = 3;
                   // Only one of the three masks is present before the file ends.
                   f.Masks = {0x7C00};
                 }),
            "Stream read error"),
        Bad("NegativeWidth", With(Pal8(2, 2), [](BmpFile& f) { f.Width = -2; }), "DIB is invalid"),
        Bad("Rle8WithFourBits", With(RunLengthFile(4, 2, 2, {0, 1}), [](BmpFile& f) { f.Compression = 1; }),
            "DIB is invalid"),
        Bad("Rle4WithEightBits", With(RunLengthFile(8, 2, 2, {0, 1}), [](BmpFile& f) { f.Compression = 2; }),
            "DIB is invalid"),
        Bad("RleTopDown", With(RunLengthFile(8, 2, 2, {0, 1}), [](BmpFile& f) { f.Height = -2; }), "DIB is invalid"),
        // 9,000,000-byte rows times 2,000,000 rows: refused before anything is made
        Bad("AbsurdSize",
            With(Pal8(1, 1),
                 [](BmpFile& f) {
                   // 3,000,000 pixels × 3 bytes = 9,000,000 bytes per row (already a multiple of
                   // 4), times 2,000,000 rows = 1.8 × 10^13 bytes.
                   f.Width = 3000000;
                   f.Height = 2000000;
                   f.BitCount = 24;
                 }),
            "DIB is invalid"),
        Bad("HeightOfMinInt", With(Pal8(1, 1), [](BmpFile& f) { f.Height = INT32_MIN; }), "DIB is invalid"),
        // 400 MB announced, a few bytes present: refused before the pixels are made
        Bad("PixelsNotInFile",
            With(Pal8(1, 1),
                 [](BmpFile& f) {
                   // 20,000 × 20,000 8-bit pixels = 400,000,000 bytes, far more than the file
                   // holds.
                   f.Width = 20000;
                   f.Height = 20000;
                 }),
            "Stream read error"),
        // 400 MB of decoded pixels from 2 bytes of run-length data
        Bad("RunLengthOutOfProportion", With(RunLengthFile(8, 20000, 20000, {0, 1}), [](BmpFile&) {}),
            "DIB is invalid")),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST(BitmapReader, SmallRunLengthPictureNeedsLittleData) {
  // Up to 16 MiB of pixels are fine whatever the amount of data.
  Dib dib;
  // 4096 × 4096 = 16,777,216 bytes, exactly 16 MiB. Data {0,1} ends the picture at once, so every
  // pixel, the last included, stays 0.
  dib.ReadBitmapBytes(RunLengthFile(8, 4096, 4096, {0, 1}).Build());
  EXPECT_EQ(dib.Width(), 4096);
  EXPECT_EQ(dib.PixelBuffer()[4096 * 4096 - 1], 0);
}

class BitmapReaderFiles : public testing::Test {
 protected:
  // mkdtemp replaces the six X's with a name of its own and creates the folder; TearDown removes
  // it and everything in it.
  void SetUp() override {
    char pattern[] = "/tmp/zil-bmpreader-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

TEST_F(BitmapReaderFiles, OpensReadsAndReportsTheName) {
  const std::string path = dir_ + "/pic.bmp";
  const Bytes bytes = Pal8(3, 2).Build();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  Dib dib;
  dib.ReadBitmapFile(path);
  EXPECT_EQ(dib.Width(), 3);
  EXPECT_EQ(PixelsOf(dib), Pal8(3, 2).Pixels);

  // A missing file and a folder both throw FileOpenError naming the path, and the 3-pixel-wide
  // picture read before is kept.
  for (const std::string& name : {dir_ + "/missing.bmp", dir_}) {
    try {
      dib.ReadBitmapFile(name);
      FAIL() << name;
    } catch (const FileOpenError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open file " + name);
    }
    EXPECT_EQ(dib.Width(), 3);
  }
}

}  // namespace
}  // namespace zil
