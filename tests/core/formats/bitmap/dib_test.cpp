// The bitmap class: resizing, copy-on-write, colour tables and their shared
// drawing tables, and drawing into a 32-bit target.
#include "core/formats/bitmap/dib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/formats/bitmap/graphic_errors.h"
#include "core/formats/bitmap/palette_manager.h"

namespace zil {
namespace {

// Colour table where entry i is (blue i, green 255 - i, red i ^ 0x55).
ColorTable TestColors(int salt = 0) {
  ColorTable colors{};
  for (int i = 0; i < 256; ++i) {
    colors[static_cast<std::size_t>(i) * 4] = static_cast<std::uint8_t>(i + salt);
    colors[static_cast<std::size_t>(i) * 4 + 1] = static_cast<std::uint8_t>(255 - i);
    colors[static_cast<std::size_t>(i) * 4 + 2] = static_cast<std::uint8_t>(i ^ 0x55);
  }
  return colors;
}

std::uint32_t ColorOf(const ColorTable& colors, int index) {
  const std::size_t at = static_cast<std::size_t>(index) * 4;
  return DeviceColor(colors[at + 2], colors[at + 1], colors[at]);
}

// An 8-bit picture with the test colours; picture pixel (x, y), y counted from
// the top, holds 16 * y + x.
void FillPicture(Dib& dib, int width, int height, const ColorTable& colors = TestColors()) {
  dib.ChangeWidth(width);
  dib.ChangeHeight(height);
  dib.Colors = colors;
  dib.ApplyColors();
  std::uint8_t* pixels = dib.PixelBuffer();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels[(height - 1 - y) * dib.RowBytes() + x] = static_cast<std::uint8_t>(16 * y + x);
    }
  }
}

constexpr std::uint32_t kUntouched = 0xDEADBEEF;

struct Surface {
  Surface(int width, int height) : pixels(static_cast<std::size_t>(width * height), kUntouched) {
    target.Bits = pixels.data();
    target.Width = width;
    target.Height = height;
    target.Stride = width;
  }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * target.Width + x)]; }
  std::vector<std::uint32_t> pixels;
  DrawTarget target;
};

TEST(DIB, NewBitmapIsEmptyWithGreyRamp) {
  Dib dib;
  EXPECT_EQ(dib.Width(), 0);
  EXPECT_EQ(dib.Height(), 0);
  EXPECT_EQ(dib.BitCount(), 0);
  EXPECT_TRUE(dib.Empty());
  EXPECT_TRUE(dib.IsMemoryImage());
  EXPECT_EQ(dib.Image(), EmptyImage());
  EXPECT_EQ(dib.Colors[200 * 4 + 0], 200);
  EXPECT_EQ(dib.Colors[200 * 4 + 2], 200);
  EXPECT_EQ(dib.Colors[200 * 4 + 3], 0);
  EXPECT_EQ(dib.PixelBuffer(), nullptr);
  EXPECT_EQ(dib.PaletteHandle(), nullptr);
  Surface surface(4, 4);
  dib.DrawStretched(surface.target, Rect{0, 0, 4, 4});
  EXPECT_EQ(surface.At(0, 0), kUntouched);
}

TEST(DIB, ResizingRules) {
  Dib dib;
  dib.ChangeWidth(48);
  EXPECT_EQ(dib.Width(), 48);
  EXPECT_EQ(dib.Height(), 1);
  EXPECT_EQ(dib.BitCount(), 8);
  dib.ChangeHeight(32);
  EXPECT_EQ(dib.Height(), 32);
  EXPECT_EQ(dib.RowBytes(), 48);
  EXPECT_EQ(dib.Image()->Size, 1536);

  Dib odd;
  odd.ChangeWidth(45);
  odd.ChangeHeight(10);
  EXPECT_EQ(odd.RowBytes(), 48);
  EXPECT_EQ(odd.Image()->Size, 480);
  odd.ChangeHeight(0);
  EXPECT_TRUE(odd.Empty());
  EXPECT_EQ(odd.Image(), EmptyImage());

  Dib tall;
  tall.ChangeHeight(7);  // on an empty bitmap: width 1
  EXPECT_EQ(tall.Width(), 1);
  EXPECT_EQ(tall.Height(), 7);
  tall.ChangeWidth(-5);
  EXPECT_TRUE(tall.Empty());
}

TEST(DIB, RowBytesFollowsDepth) {
  const struct {
    int width, bits, rowBytes;
  } cases[] = {{1, 1, 4}, {32, 1, 4},  {33, 1, 8},  {7, 4, 4}, {9, 4, 8},
               {5, 8, 8}, {5, 16, 12}, {3, 24, 12}, {2, 32, 8}};
  for (const auto& c : cases) {
    Dib dib;
    if (c.bits == 16) dib.PixelFormat = MakePixelFormat(5, 6, 5);
    dib.ChangeFormat(c.width, 3, c.bits);
    EXPECT_EQ(dib.RowBytes(), c.rowBytes) << c.width << "x" << c.bits;
    EXPECT_EQ(dib.PaletteCount(), c.bits <= 8 ? 1 << c.bits : 0);
  }
}

TEST(DIB, ChangeFormatKeepsPixelsOnlyWhenNothingChanges) {
  Dib dib;
  FillPicture(dib, 8, 4);
  const auto image = dib.Image();
  dib.ChangeFormat(8, 4, 8);
  EXPECT_EQ(dib.Image(), image);
  EXPECT_EQ(dib.PixelBuffer()[3 * 8 + 1], 1);  // top row, column 1

  dib.ChangeFormat(8, 5, 8);
  EXPECT_NE(dib.Image(), image);
  EXPECT_EQ(dib.Colors, TestColors());  // the new image takes the bitmap's colours
  const std::uint8_t* fresh = dib.PixelBuffer();
  for (int i = 0; i < 40; ++i) ASSERT_EQ(fresh[i], 0);
}

TEST(DIB, InvalidFormatsRaiseAndKeepTheImage) {
  Dib dib;
  FillPicture(dib, 4, 4);
  const auto image = dib.Image();
  try {
    dib.ChangeFormat(4, 4, 2);
    FAIL();
  } catch (const InvalidGraphicOperationError& e) {
    EXPECT_STREQ(e.what(), "Bitcount in invalid (2)");
  }
  dib.PixelFormat = MakePixelFormat(4, 4, 4);
  try {
    dib.ChangeFormat(4, 4, 16);
    FAIL();
  } catch (const InvalidGraphicOperationError& e) {
    EXPECT_STREQ(e.what(), "PixelFormat in invalid");
  }
  EXPECT_EQ(dib.Image(), image);
  // Far too large for one pixel block.
  dib.PixelFormat = MakePixelFormat(8, 8, 8);
  EXPECT_THROW(dib.ChangeFormat(1 << 30, 1 << 30, 32), OutOfResourcesError);
  EXPECT_EQ(dib.Image(), image);
}

TEST(DIB, CopyOnWrite) {
  Dib a, b;
  FillPicture(a, 4, 2);
  b.Assign(a);
  EXPECT_EQ(a.Image(), b.Image());
  std::uint8_t* mine = b.PixelBuffer();  // shared: b gets a copy first
  EXPECT_NE(a.Image(), b.Image());
  EXPECT_TRUE(b.IsMemoryImage());
  mine[0] = 99;
  EXPECT_EQ(a.PixelBuffer()[0], 16);  // bottom row (picture row 1), column 0
  EXPECT_EQ(b.Colors, a.Colors);

  const auto alone = a.Image();
  a.MakePrivate(true);  // already its own (besides this test's reference): copies
  EXPECT_NE(a.Image(), alone);
  const auto own = a.Image().get();
  a.MakePrivate(true);
  EXPECT_EQ(a.Image().get(), own);

  // A shared image copied for reading becomes a system image.
  b.Assign(a);
  b.MakePrivate(false);
  EXPECT_FALSE(b.IsMemoryImage());
  EXPECT_EQ(b.PixelBuffer()[0], 16);
}

TEST(DIB, DrawableImagesStayDrawable) {
  Dib dib;
  FillPicture(dib, 4, 2);
  dib.MakeDrawable();
  EXPECT_FALSE(dib.IsMemoryImage());
  EXPECT_EQ(dib.PixelBuffer()[4 + 3], 3);  // pixels carried over
  dib.ChangeWidth(8);
  EXPECT_FALSE(dib.IsMemoryImage());  // resizing keeps the kind
  const std::uint8_t* fresh = dib.PixelBuffer();
  for (int i = 0; i < 16; ++i) ASSERT_EQ(fresh[i], 0);  // new system pixels are zero

  Dib empty;
  empty.MakeDrawable();  // while empty
  EXPECT_FALSE(empty.IsMemoryImage());
  EXPECT_TRUE(empty.Empty());
  EXPECT_EQ(EmptyImage()->MemoryImage, true);
  empty.ChangeWidth(4);
  EXPECT_FALSE(empty.IsMemoryImage());
}

TEST(DIB, SystemImageWithoutPixels) {
  // A drawable bitmap reading a file of width 0 holds a system image without pixels.
  std::vector<std::uint8_t> file = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40,
                                    0,   0,   0, 0, 0, 0, 0, 4, 0, 0, 0, 1, 0, 8, 0};
  file.resize(14 + 40 + 1024, 0);
  Dib dib;
  dib.MakeDrawable();
  dib.ReadBitmapBytes(file);
  EXPECT_FALSE(dib.IsMemoryImage());
  EXPECT_TRUE(dib.Empty());
  EXPECT_EQ(dib.Height(), 4);
  EXPECT_EQ(dib.PixelBuffer(), nullptr);
  Surface surface(4, 4);
  dib.DrawStretched(surface.target, Rect{0, 0, 4, 4});
  dib.DrawingCanvas().CopyTo(surface.target, 0, 0, Rect{0, 0, 4, 4});
  EXPECT_EQ(surface.At(0, 0), kUntouched);
}

TEST(DIB, ApplyColors) {
  Dib a, b;
  FillPicture(a, 4, 2);
  b.Assign(a);
  const auto shared = a.Image();
  a.ApplyColors();  // unchanged colours: nothing happens, not even a copy
  EXPECT_EQ(a.Image(), shared);

  a.Colors = TestColors(7);
  a.ApplyColors();
  EXPECT_NE(a.Image(), shared);
  EXPECT_EQ(a.Image()->Colors, TestColors(7));
  EXPECT_EQ(a.Colors, TestColors(7));
  EXPECT_EQ(0, std::memcmp(a.Image()->HeaderBlock.data() + a.Image()->ColorPosition, TestColors(7).data(), 1024));
  EXPECT_EQ(b.Image()->Colors, TestColors());  // the other bitmap keeps its table
  EXPECT_EQ(a.PixelBuffer()[0], 16);
}

TEST(DIB, EqualPalettesShareOneDrawingTable) {
  PaletteManager& manager = PaletteManager::Instance();
  const std::size_t itemsBefore = manager.ItemCount();
  {
    Dib a, b;
    FillPicture(a, 4, 2, TestColors(3));
    FillPicture(b, 8, 1, TestColors(3));
    const auto handleA = a.PaletteHandle();
    ASSERT_NE(handleA, nullptr);
    EXPECT_EQ(handleA, b.PaletteHandle());
    EXPECT_EQ((*handleA)[5], ColorOf(TestColors(3), 5));
    EXPECT_EQ(manager.ItemCount(), itemsBefore + 1);

    a.Colors = TestColors(4);
    a.ApplyColors();
    EXPECT_NE(a.PaletteHandle(), handleA);
    EXPECT_EQ(b.PaletteHandle(), handleA);
    EXPECT_EQ(manager.ItemCount(), itemsBefore + 2);

    // Entries past the palette count take no part: a 1-bit picture's table
    // holds two colours.
    Dib mono;
    mono.Colors = TestColors(3);
    mono.ChangeFormat(8, 1, 1);
    EXPECT_EQ((*mono.PaletteHandle())[1], ColorOf(TestColors(3), 1));
    EXPECT_EQ((*mono.PaletteHandle())[2], 0u);
    EXPECT_NE(mono.PaletteHandle(), handleA);
  }
  EXPECT_EQ(manager.ItemCount(), itemsBefore);  // items go with their last use

  ColorTable colors = TestColors();
  EXPECT_EQ(PaletteManager::Checksum(colors, 2), 2 + (0 + 255 + 0x55) + (1 + 254 + 0x54));
}

// What a stretched draw must give at (x, y): source column (x - left) * W / rectW,
// source picture row (y - top) * H / rectH, inside the rect and both clips.
std::uint32_t Expected(const Rect& rect, const Rect& clip, int width, int height, int x, int y) {
  if (x < rect.Left || x >= rect.Right || y < rect.Top || y >= rect.Bottom) return kUntouched;
  if (x < clip.Left || x >= clip.Right || y < clip.Top || y >= clip.Bottom) return kUntouched;
  const int sx = (x - rect.Left) * width / rect.Width();
  const int sy = (y - rect.Top) * height / rect.Height();
  return ColorOf(TestColors(), 16 * sy + sx);
}

struct StretchCase {
  const char* name;
  int width, height;  // picture
  Rect rect;
  Rect clip;
};

class DIBStretch : public testing::TestWithParam<StretchCase> {};

TEST_P(DIBStretch, EveryTargetPixel) {
  const StretchCase& c = GetParam();
  Dib dib;
  FillPicture(dib, c.width, c.height);
  Surface surface(12, 10);
  surface.target.Clip = c.clip;
  dib.DrawStretched(surface.target, c.rect);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 12; ++x) {
      ASSERT_EQ(surface.At(x, y), Expected(c.rect, c.clip, c.width, c.height, x, y)) << x << "," << y;
    }
  }
}

const Rect kNoClip{0, 0, 1 << 30, 1 << 30};

INSTANTIATE_TEST_SUITE_P(Cases, DIBStretch,
                         testing::Values(StretchCase{"Upright", 4, 3, {2, 1, 6, 4}, kNoClip},
                                         StretchCase{"Shrink", 8, 6, {0, 0, 3, 4}, kNoClip},
                                         StretchCase{"Grow", 3, 2, {1, 1, 11, 8}, kNoClip},
                                         StretchCase{"GrowOneWayShrinkOther", 8, 2, {0, 0, 5, 9}, kNoClip},
                                         StretchCase{"PastTargetEdges", 5, 5, {-3, -2, 14, 13}, kNoClip},
                                         StretchCase{"ClipRectangle", 5, 4, {0, 0, 12, 10}, Rect{3, 2, 7, 9}},
                                         StretchCase{"ClipPastTarget", 5, 4, {1, 1, 11, 9}, Rect{-5, 4, 40, 40}},
                                         StretchCase{"EmptyRect", 4, 4, {3, 3, 3, 8}, kNoClip},
                                         StretchCase{"NegativeRect", 4, 4, {6, 6, 2, 2}, kNoClip}),
                         [](const testing::TestParamInfo<StretchCase>& info) { return std::string(info.param.name); });

TEST(DIB, DrawsShallowAndDeepPictures) {
  // 4-bit: picture row 0 (top) = 1 2 3, row 1 = 4 5 6.
  Dib nibbles;
  nibbles.Colors = TestColors();
  nibbles.ChangeFormat(3, 2, 4);
  std::uint8_t* p = nibbles.PixelBuffer();
  p[0] = 0x45;
  p[1] = 0x60;  // bottom buffer row = picture row 1
  p[4] = 0x12;
  p[5] = 0x30;
  Surface surface(3, 2);
  nibbles.DrawStretched(surface.target, Rect{0, 0, 3, 2});
  EXPECT_EQ(surface.At(0, 0), ColorOf(TestColors(), 1));
  EXPECT_EQ(surface.At(2, 0), ColorOf(TestColors(), 3));
  EXPECT_EQ(surface.At(1, 1), ColorOf(TestColors(), 5));

  // 1-bit: the top row is 1 0 1.
  Dib bits;
  bits.Colors = TestColors();
  bits.ChangeFormat(3, 1, 1);
  bits.PixelBuffer()[0] = 0xA0;
  bits.DrawStretched(surface.target, Rect{0, 0, 3, 1});
  EXPECT_EQ(surface.At(0, 0), ColorOf(TestColors(), 1));
  EXPECT_EQ(surface.At(1, 0), ColorOf(TestColors(), 0));

  // 24 bits: blue, green, red bytes, no palette.
  Dib deep;
  deep.ChangeFormat(2, 1, 24);
  std::uint8_t* q = deep.PixelBuffer();
  q[0] = 0x11, q[1] = 0x22, q[2] = 0x33, q[3] = 0x44, q[4] = 0x55, q[5] = 0x66;
  EXPECT_EQ(deep.PaletteHandle(), nullptr);
  deep.DrawStretched(surface.target, Rect{0, 0, 4, 1});
  EXPECT_EQ(surface.At(1, 0), 0x332211u);
  EXPECT_EQ(surface.At(2, 0), 0x665544u);

  // 16 bits, 5-6-5: full red and full green.
  Dib rgb16;
  rgb16.PixelFormat = MakePixelFormat(5, 6, 5);
  rgb16.ChangeFormat(2, 1, 16);
  std::uint8_t* r = rgb16.PixelBuffer();
  r[0] = 0x00, r[1] = 0xF8, r[2] = 0xE0, r[3] = 0x07;
  rgb16.DrawStretched(surface.target, Rect{0, 0, 2, 1});
  EXPECT_EQ(surface.At(0, 0), 0xFF0000u);
  EXPECT_EQ(surface.At(1, 0), 0x00FF00u);
}

TEST(DIB, RunLengthPictureDrawsDecoded) {
  // 8-bit run-length file, 2 x 2: bottom row 5 5, top row 7 (then end of picture).
  std::vector<std::uint8_t> file = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0,
                                    0,   2,   0, 0, 0, 2, 0, 0, 0, 1, 0, 8, 0, 1, 0,  0, 0};
  file.resize(14 + 40, 0);
  const ColorTable colors = TestColors();
  file.insert(file.end(), colors.begin(), colors.end());
  for (std::uint8_t b : {2, 5, 0, 0, 1, 7, 0, 1}) file.push_back(b);
  Dib dib;
  dib.ReadBitmapBytes(file);
  ASSERT_TRUE(dib.IsCompressed());
  Surface surface(2, 2);
  dib.DrawStretched(surface.target, Rect{0, 0, 2, 2});
  EXPECT_FALSE(dib.IsCompressed());
  EXPECT_EQ(surface.At(0, 0), ColorOf(colors, 7));
  EXPECT_EQ(surface.At(1, 0), ColorOf(colors, 0));  // never set
  EXPECT_EQ(surface.At(1, 1), ColorOf(colors, 5));

  // Read after the canvas was made: the canvas copies the decoded pixels.
  Dib drawable;
  DibCanvas& canvas = drawable.DrawingCanvas();
  drawable.ReadBitmapBytes(file);
  Surface copied(2, 2);
  canvas.CopyTo(copied.target, 0, 0, Rect{0, 0, 2, 2});
  EXPECT_EQ(copied.At(0, 0), ColorOf(colors, 7));
  EXPECT_EQ(copied.At(0, 1), ColorOf(colors, 5));
}

TEST(DIB, DrawingCanvasCopiesUprightAndClipped) {
  Dib dib;
  FillPicture(dib, 6, 5);
  EXPECT_TRUE(dib.IsMemoryImage());
  DibCanvas& canvas = dib.DrawingCanvas();
  EXPECT_FALSE(dib.IsMemoryImage());
  EXPECT_EQ(&dib.DrawingCanvas(), &canvas);

  Surface surface(6, 5);
  canvas.CopyTo(surface.target, 1, 2, Rect{2, 1, 5, 3});  // 3 x 2 from (2, 1)
  EXPECT_EQ(surface.At(1, 2), ColorOf(TestColors(), 16 * 1 + 2));
  EXPECT_EQ(surface.At(3, 3), ColorOf(TestColors(), 16 * 2 + 4));
  EXPECT_EQ(surface.At(0, 2), kUntouched);
  EXPECT_EQ(surface.At(4, 2), kUntouched);
  EXPECT_EQ(surface.At(1, 4), kUntouched);

  // Clipped to the picture (source starts left of it), the target and its clip rectangle.
  Surface clipped(6, 5);
  clipped.target.Clip = Rect{0, 0, 6, 2};
  canvas.CopyTo(clipped.target, 3, 0, Rect{-2, 0, 6, 5});
  EXPECT_EQ(clipped.At(4, 0), kUntouched);                // source column -1
  EXPECT_EQ(clipped.At(5, 0), ColorOf(TestColors(), 0));  // source column 0
  EXPECT_EQ(clipped.At(5, 1), ColorOf(TestColors(), 16));
  EXPECT_EQ(clipped.At(5, 2), kUntouched);  // outside the clip
}

}  // namespace
}  // namespace zil
