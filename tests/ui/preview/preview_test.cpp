// Frames of the preview rendered into a back buffer, checked pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "core/document/image_entry.h"
#include "core/document/image_library.h"
#include "core/formats/bitmap/dib.h"
#include "support/library_builders.h"
#include "ui/preview/preview_frame.h"
#include "ui/preview/preview_widget.h"

namespace zil::ui {

using zil::test_support::EntryFromRows;
using zil::test_support::SolidEntry;
namespace {

constexpr std::uint32_t kBlue = 0x0000FF;  // device value of the starting background
constexpr std::uint32_t kGrey = 0x808080;
constexpr std::uint32_t kSilver = 0xC0C0C0;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kYellow = 0xFFFF00;

// Index 0 and index 5 are both black; 1 red, 2 green, 3 yellow, 4 a dark grey.
PaletteBytes TestPalette() {
  PaletteBytes palette{};
  auto set = [&](int index, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    palette[index * 4] = b;
    palette[index * 4 + 1] = g;
    palette[index * 4 + 2] = r;
  };
  set(1, 255, 0, 0);
  set(2, 0, 255, 0);
  set(3, 255, 255, 0);
  set(4, 1, 1, 1);
  return palette;
}

class PreviewFrameTest : public ::testing::Test {
 protected:
  // A back buffer of the preview's size at `zoom` (192 x 191 at zoom 1).
  void SizeFor(int zoom) { back.setSize(192 * zoom, 191 * zoom); }

  // One layer per entry, slot 0 first; a null entry is a slot that draws nothing.
  bool Draw(const std::vector<const ImageEntry*>& inSlots, int zoom, bool hideGrid = false,
            QRgb backColor = kPreviewBlue) {
    std::vector<PreviewLayer> layers;
    for (const ImageEntry* entry : inSlots) {
      layers.push_back([this, entry](Dib& target, int& px, int& py) {
        if (!BuildPreviewBitmap(palette, entry, target)) return false;
        px = entry->PX;
        py = entry->PY;
        return true;
      });
    }
    return DrawPreviewFrame(back, scratch, dib, PreviewSettings{zoom, backColor, hideGrid}, layers);
  }

  PaletteBytes palette = TestPalette();
  PixelSurface back;
  PixelSurface scratch;
  Dib dib;
};

// What the guide lines put at one pixel of an empty frame at `zoom`.
std::uint32_t ExpectedGuide(int x, int y, int zoom) {
  if (x == 96 * zoom || y == 112 * zoom) return kSilver;
  const bool row = y > 0 && y % (16 * zoom) == 0 && y / (16 * zoom) <= 11;
  const bool column = x > 0 && x % (24 * zoom) == 0 && x / (24 * zoom) <= 7;
  return row || column ? kGrey : kBlue;
}

TEST_F(PreviewFrameTest, GuideLinesLieAtTheirPlacesAtEveryZoom) {
  for (int zoom = 1; zoom <= 3; ++zoom) {
    SCOPED_TRACE(zoom);
    SizeFor(zoom);
    ASSERT_TRUE(Draw({}, zoom));
    int mismatches = 0;
    for (int y = 0; y < back.height(); ++y) {
      for (int x = 0; x < back.width(); ++x) {
        if (back.pixel(x, y) != ExpectedGuide(x, y, zoom) && ++mismatches <= 5) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << back.pixel(x, y);
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
  // At zoom 1 the last lattice lines are y = 176 and x = 168; lines reach the last
  // pixel of the buffer; the silver lines cross the grey ones.
  SizeFor(1);
  Draw({}, 1);
  EXPECT_EQ(back.pixel(0, 176), kGrey);
  EXPECT_EQ(back.pixel(191, 176), kGrey);
  EXPECT_EQ(back.pixel(168, 190), kGrey);
  EXPECT_EQ(back.pixel(96, 16), kSilver);
  EXPECT_EQ(back.pixel(24, 112), kSilver);
  EXPECT_EQ(back.pixel(96, 112), kSilver);
  EXPECT_EQ(back.pixel(169, 177), kBlue);
}

TEST_F(PreviewFrameTest, HiddenGridLeavesBackgroundAndImagesOnly) {
  SizeFor(1);
  const ImageEntry image = SolidEntry(4, 4, 1, 0, 0);
  ASSERT_TRUE(Draw({&image}, 1, /*hideGrid=*/true, qRgb(0x56, 0x34, 0x12)));
  for (int y = 0; y < back.height(); ++y) {
    for (int x = 0; x < back.width(); ++x) {
      const bool inImage = x >= 72 && x < 76 && y >= 96 && y < 100;
      ASSERT_EQ(back.pixel(x, y), inImage ? kRed : 0x563412u) << x << ", " << y;
    }
  }
}

TEST_F(PreviewFrameTest, ImageAtMinusOffsetsStartsAtTheTopLeftInBlocksOfZoom) {
  const ImageEntry image = EntryFromRows({{1, 2, 3}, {3, 1, 2}}, -72, -96);
  for (int zoom = 1; zoom <= 3; ++zoom) {
    SCOPED_TRACE(zoom);
    SizeFor(zoom);
    ASSERT_TRUE(Draw({&image}, zoom, true));
    const std::uint32_t colour[] = {0, kRed, kGreen, kYellow};
    const std::uint8_t upright[2][4] = {{1, 2, 3, 0}, {3, 1, 2, 0}};  // the padding column is index 0
    for (int y = 0; y < 3 * zoom; ++y) {
      for (int x = 0; x < 5 * zoom; ++x) {
        const int ix = x / zoom, iy = y / zoom;
        const std::uint32_t want = iy < 2 && ix < 4 && upright[iy][ix] != 0 ? colour[upright[iy][ix]] : kBlue;
        ASSERT_EQ(back.pixel(x, y), want) << x << ", " << y;
      }
    }
  }
}

TEST_F(PreviewFrameTest, OffsetsZeroPlaceTheImageOneCellUpLeftOfTheCrossing) {
  SizeFor(2);
  const ImageEntry image = SolidEntry(24, 16, 3, 0, 0);
  ASSERT_TRUE(Draw({&image}, 2));
  EXPECT_EQ(back.pixel(143, 192), kGrey);    // left of the image, the lattice
  EXPECT_EQ(back.pixel(144, 192), kYellow);  // its top-left at (72 * 2, 96 * 2)
  EXPECT_EQ(back.pixel(191, 223), kYellow);  // its bottom-right just before the crossing
  EXPECT_EQ(back.pixel(192, 224), kSilver);
}

TEST_F(PreviewFrameTest, BlackPixelsShowWhatLiesBelowAndSlotZeroIsOnTop) {
  SizeFor(1);
  // Slot 0: red with a black hole (index 0) and a palette-black pixel (index 5),
  // slot 1: green, larger, underneath; the guide line y = 16 runs under both.
  const ImageEntry top = EntryFromRows({{1, 1, 1, 1}, {1, 0, 5, 1}, {1, 1, 1, 1}}, -70, -81);
  const ImageEntry below = SolidEntry(8, 8, 2, -72, -82);
  ASSERT_TRUE(Draw({&top, &below}, 1));
  EXPECT_EQ(back.pixel(2, 15), kRed);    // slot 0 covers slot 1
  EXPECT_EQ(back.pixel(3, 16), kGreen);  // index 0 shows slot 1
  EXPECT_EQ(back.pixel(4, 16), kGreen);  // so does the other black index
  EXPECT_EQ(back.pixel(1, 16), kGreen);  // slot 1 where slot 0 does not reach
  EXPECT_EQ(back.pixel(8, 16), kGrey);   // beyond both images the guide line
  // A black pixel over nothing shows the guide line below it.
  const ImageEntry lone = EntryFromRows({{0, 1}}, -72, -80);
  ASSERT_TRUE(Draw({&lone}, 1));
  EXPECT_EQ(back.pixel(0, 16), kGrey);
  EXPECT_EQ(back.pixel(1, 16), kRed);
}

TEST_F(PreviewFrameTest, ImagesAreClippedAtEveryEdge) {
  SizeFor(2);  // 384 x 382
  const int width = 384, height = 382;
  struct Case {
    int PX, PY, W, H;
  } cases[] = {
      {-74, -98, 4, 4},         // over the top-left corner: 2 x 2 image pixels show
      {192 - 72 - 2, 0, 8, 4},  // over the right edge
      {0, 191 - 96 - 1, 4, 8},  // over the bottom edge
      {-200, -200, 600, 600},   // larger than the whole preview
      {300, 0, 4, 4},           // wholly outside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.PX << ", " << c.PY);
    const ImageEntry image = SolidEntry(c.W, c.H, 1, c.PX, c.PY);
    ASSERT_TRUE(Draw({&image}, 2, true));
    const int left = (c.PX + 72) * 2, top = (c.PY + 96) * 2;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool in = x >= left && x < left + c.W * 2 && y >= top && y < top + c.H * 2;
        ASSERT_EQ(back.pixel(x, y), in ? kRed : kBlue) << x << ", " << y;
      }
    }
    // Only what lands on the preview goes through the scratch surface.
    EXPECT_LE(scratch.width(), width);
    EXPECT_LE(scratch.height(), height);
  }
}

// Whole frames of patterned, overlapping images at every zoom against a model
// that works out each pixel on its own.
TEST_F(PreviewFrameTest, LayeredFramesMatchAPixelByPixelModel) {
  std::vector<ImageEntry> entries;
  const int sizes[][4] = {{37, 51, -30, -60}, {130, 90, -100, -120}, {9, 200, 50, -20}, {64, 64, 10, 20}};
  for (int n = 0; n < 4; ++n) {
    std::vector<std::vector<std::uint8_t>> rows(sizes[n][1], std::vector<std::uint8_t>(sizes[n][0]));
    for (int y = 0; y < sizes[n][1]; ++y) {
      for (int x = 0; x < sizes[n][0]; ++x) rows[y][x] = static_cast<std::uint8_t>((x * 7 + y * 3 + n) % 6);
    }
    entries.push_back(EntryFromRows(rows, sizes[n][2], sizes[n][3]));
  }
  const std::uint32_t colour[] = {0, kRed, kGreen, kYellow, 0x010101, 0};
  for (int zoom = 1; zoom <= 3; ++zoom) {
    SCOPED_TRACE(zoom);
    SizeFor(zoom);
    ASSERT_TRUE(Draw({&entries[0], &entries[1], &entries[2], &entries[3]}, zoom));
    for (int y = 0; y < back.height(); ++y) {
      for (int x = 0; x < back.width(); ++x) {
        std::uint32_t want = ExpectedGuide(x, y, zoom);
        for (int slot = 3; slot >= 0; --slot) {
          const ImageEntry& e = entries[slot];
          const int ix = x / zoom - (e.PX + 72), iy = y / zoom - (e.PY + 96);
          if (ix < 0 || iy < 0 || ix >= RowStride(e.Width) || iy >= e.Height) continue;
          const std::uint32_t c = colour[e.Pixels[(e.Height - 1 - iy) * RowStride(e.Width) + ix]];
          if (c != 0) want = c;
        }
        ASSERT_EQ(back.pixel(x, y), want) << x << ", " << y;
      }
    }
  }
}

TEST_F(PreviewFrameTest, EmptyImagesAndEmptySlotsDrawNothing) {
  SizeFor(1);
  const ImageEntry noWidth = SolidEntry(0, 5, 1, -72, -96);
  const ImageEntry noHeight = SolidEntry(5, 0, 1, -72, -96);
  ImageEntry negative = SolidEntry(4, 4, 1, -72, -96);
  negative.Width = -4;
  const ImageEntry shown = SolidEntry(2, 2, 2, -72, -96);
  std::vector<PreviewLayer> layers(4);
  layers[0] = [&](Dib& target, int& px, int& py) {
    px = py = -96;
    return BuildPreviewBitmap(palette, &noWidth, target);
  };
  layers[2] = [](Dib&, int&, int&) { return false; };  // an empty cell
  ASSERT_TRUE(Draw({&noWidth, nullptr, &noHeight, &negative}, 1, true));
  EXPECT_EQ(back.pixel(0, 0), kBlue);
  // An empty bitmap of slot 0 does not hide slot 1, nor does an empty function.
  ASSERT_TRUE(Draw({&noWidth, &shown}, 1, true));
  EXPECT_EQ(back.pixel(1, 1), kGreen);
  ASSERT_TRUE(DrawPreviewFrame(back, scratch, dib, PreviewSettings{1, kPreviewBlue, true}, layers));
  EXPECT_EQ(back.pixel(0, 0), kBlue);
}

TEST_F(PreviewFrameTest, ZoomOutsideOneToThreeOrNoBackBufferDrawsNothing) {
  const ImageEntry image = SolidEntry(4, 4, 1, -72, -96);
  for (int zoom : {0, 4, -1}) {
    SizeFor(1);
    back.fill(0x123456);
    EXPECT_FALSE(Draw({&image}, zoom)) << zoom;
    EXPECT_EQ(back.pixel(0, 0), 0x123456u);
    EXPECT_EQ(back.pixel(100, 112), 0x123456u);
  }
  back.release();
  EXPECT_FALSE(Draw({&image}, 1));
}

TEST(PreviewBitmapTest, BuildsAnUprightStrideWideBitmapWithThePalette) {
  PaletteBytes palette = TestPalette();
  const ImageEntry entry = EntryFromRows({{1, 2, 3}, {0, 4, 1}}, 5, -7);
  Dib dib;
  ASSERT_TRUE(BuildPreviewBitmap(palette, &entry, dib));
  EXPECT_EQ(dib.Width(), 4);  // the row stride
  EXPECT_EQ(dib.Height(), 2);
  EXPECT_EQ(dib.BitCount(), 8);
  EXPECT_EQ(dib.Colors, palette);
  std::vector<std::uint32_t> pixels(4 * 2, 0xDEAD);
  DrawTarget target{pixels.data(), 4, 2, 4};
  dib.DrawStretched(target, Rect{0, 0, 4, 2});
  EXPECT_EQ(pixels, (std::vector<std::uint32_t>{kRed, kGreen, kYellow, 0, 0, 0x010101, kRed, 0}));

  // A null entry (an empty cell) leaves the bitmap as it was.
  EXPECT_FALSE(BuildPreviewBitmap(palette, nullptr, dib));
  EXPECT_EQ(dib.Width(), 4);

  // The library overload draws with the library's palette.
  ImageLibrary library;
  library.Palette = palette;
  const ImageEntry wide = SolidEntry(8, 1, 3, 0, 0);
  ASSERT_TRUE(BuildPreviewBitmap(library, &wide, dib));
  EXPECT_EQ(dib.Width(), 8);
  EXPECT_EQ(dib.Height(), 1);
}

TEST(PreviewBitmapTest, AShortPixelBufferIsNotReadPastItsEnd) {
  ImageEntry entry = SolidEntry(4, 4, 1, 0, 0);
  entry.Pixels = PixelBuilder(std::span(entry.Pixels.data(), 6)).Freeze();  // the bottom row and half of the next
  Dib dib;
  ASSERT_TRUE(BuildPreviewBitmap(TestPalette(), &entry, dib));
  const std::uint8_t* pixels = dib.PixelBuffer();
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels[5], 1);
  EXPECT_EQ(pixels[6], 0);
  EXPECT_EQ(pixels[15], 0);
}

}  // namespace
}  // namespace zil::ui
