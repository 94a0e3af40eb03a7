/*
 * Checks trimming of transparent edges from a range of images. TrimmedEntries returns the changed
 * entries and the bytes saved, ExchangeEntries swaps them in, and a second exchange swaps the
 * originals back. A random library checks that drawn pixels stay in place and shared blocks stay
 * shared. A known sprite checks exact sizes, offsets, bytes and refusals.
 */
#include "core/edits/range_trim.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/support/error.h"
#include "support/drawn_pixels.h"
#include "support/library_builders.h"

namespace zil {
namespace {

using test_support::Drawing;
using test_support::Drawn;

// A width x height sprite drawn inside a random box (with holes of index 0), and rows
// padded with non-zero bytes that must be ignored. `fill` 0 draws nothing.
ImageEntry RandomSprite(std::mt19937& random, int width, int height, int fill = 1) {
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  ImageEntry entry;
  entry.Width = static_cast<std::int16_t>(width);
  entry.Height = static_cast<std::int16_t>(height);
  entry.PX = static_cast<std::int16_t>(pick(-100, 100));
  entry.PY = static_cast<std::int16_t>(pick(-100, 100));
  const int left = pick(0, width - 1), right = pick(left, width - 1);
  const int bottom = pick(0, height - 1), top = pick(bottom, height - 1);
  // Every row's padding between the width and the stride is non-zero, so only columns below the
  // width can count as drawn.
  const std::size_t stride = static_cast<std::size_t>(RowStride(width));
  PixelBuilder pixels(entry.PixelSize(), 0);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * stride;
    for (std::size_t x = static_cast<std::size_t>(width); x < stride; ++x) row[x] = 0xEE;
    // A row keeps only zeros when fill is 0 or when it lies outside the box. Inside the box, one
    // pixel in three is a hole of index 0.
    if (fill == 0 || y < bottom || y > top) continue;
    for (int x = left; x <= right; ++x) row[x] = static_cast<std::uint8_t>(pick(0, 2) == 0 ? 0 : pick(1, 255));
  }
  entry.Pixels = std::move(pixels).Freeze();
  return entry;
}

TEST(RangeTrimTest, EveryDrawnPixelStaysWhereItWas) {
  std::mt19937 random(11);
  ImageLibrary doc;
  for (int i = 0; i < 400; ++i) {
    // Every seventh image is 1 x 1 and every thirteenth draws nothing, so these cases always turn
    // up among the 400.
    const int width = i % 7 == 0 ? 1 : std::uniform_int_distribution<int>(1, 70)(random);
    const int height = i % 7 == 0 ? 1 : std::uniform_int_distribution<int>(1, 40)(random);
    doc.Append(RandomSprite(random, width, height, i % 13 == 0 ? 0 : 1));
  }
  const ImageLibrary before = doc;

  // The range leaves images 0 to 2 and the last image outside. result is not const because
  // ExchangeEntries swaps entries into result.Changed.
  TrimResult result = TrimmedEntries(doc, {3, doc.Count() - 2});
  ASSERT_FALSE(result.Changed.empty());
  std::int64_t bytesSaved = 0;
  std::vector<bool> changed(static_cast<std::size_t>(doc.Count()), false);
  for (const PlacedEntry& placed : result.Changed) {
    const ImageEntry& old = before.At(placed.Position);
    const ImageEntry& now = placed.Entry;
    changed[static_cast<std::size_t>(placed.Position)] = true;
    // A trimmed width is always a multiple of 4; the known sprite below goes from 6 columns to 4.
    EXPECT_EQ(now.Width % 4, 0) << placed.Position;
    EXPECT_EQ(now.Pixels.size(), now.PixelSize());
    EXPECT_TRUE(now.Height < old.Height || now.Width < old.Width || now.PX != old.PX) << placed.Position;
    // Bytes saved count width times height, not the padded stride.
    bytesSaved += old.Width * old.Height - now.Width * now.Height;
  }
  EXPECT_EQ(result.BytesSaved, bytesSaved);

  ExchangeEntries(doc, result.Changed);
  for (int i = 0; i < doc.Count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Drawn(doc.At(i)), Drawn(before.At(i)));
    if (!changed[static_cast<std::size_t>(i)]) {
      // An entry that was not trimmed keeps the very same block of bytes, not a copy of it.
      EXPECT_TRUE(doc.At(i).Pixels.SharesBytesWith(before.At(i).Pixels));
    }
    // Outside the range, all-transparent images and images already tight stay as they are.
    if (i < 3 || i == doc.Count() - 1 || i % 13 == 0) {
      EXPECT_FALSE(changed[static_cast<std::size_t>(i)]);
    }
  }
  EXPECT_TRUE(TrimmedEntries(doc, {3, doc.Count() - 2}).Changed.empty()) << "a second trim changes nothing";

  ExchangeEntries(doc, result.Changed);  // the undo
  for (int i = 0; i < doc.Count(); ++i) {
    EXPECT_TRUE(doc.At(i).Pixels.SharesBytesWith(before.At(i).Pixels)) << i;
    EXPECT_EQ(doc.At(i).Width, before.At(i).Width) << i;
    EXPECT_EQ(doc.At(i).PX, before.At(i).PX) << i;
  }
}

TEST(RangeTrimTest, KnownSpriteAndItsLimits) {
  // A 6 x 5 picture with one pixel at column 2, row 1 (from the top), and a 2 x 2 patch.
  const ImageEntry sprite = test_support::EntryFromRows(
      {{0, 0, 0, 0, 0, 0}, {0, 0, 9, 0, 0, 0}, {0, 0, 0, 7, 7, 0}, {0, 0, 0, 7, 7, 0}, {0, 0, 0, 0, 0, 0}}, 10, -20);
  ImageEntry trimmed;
  // The drawn box is columns 2 to 4 and rows 1 to 3. Three columns round up to four (columns 2 to
  // 5), so PX goes from 10 to 12, and dropping the top row moves PY from -20 to -19. Rows are
  // stored bottom first, so the row holding the 9 comes last.
  ASSERT_TRUE(TrimEntry(sprite, 0, trimmed));
  EXPECT_EQ(trimmed.Width, 4);
  EXPECT_EQ(trimmed.Height, 3);
  EXPECT_EQ(trimmed.PX, 12);
  EXPECT_EQ(trimmed.PY, -19);
  EXPECT_EQ(std::vector<std::uint8_t>(trimmed.Pixels.begin(), trimmed.Pixels.end()),
            (std::vector<std::uint8_t>{0, 7, 7, 0, 0, 7, 7, 0, 9, 0, 0, 0}));

  // Nothing to take away: a full picture, a picture whose width would only grow, no pixels.
  EXPECT_FALSE(TrimEntry(test_support::SolidEntry(3, 3), 0, trimmed));
  // The drawn run is five columns wide; rounded to a multiple of four it would need eight, more
  // than the six there are.
  EXPECT_FALSE(TrimEntry(test_support::EntryFromRows({{1, 1, 1, 1, 1, 0}}, 0, 0), 0, trimmed));
  EXPECT_FALSE(TrimEntry(test_support::SolidEntry(5, 4, 0), 0, trimmed));
  EXPECT_FALSE(TrimEntry(ImageEntry{}, 0, trimmed));

  ImageLibrary doc = test_support::MakeLibrary(
      {sprite, test_support::EntryFromRows({{0, 0, 0}, {0, 0, 5}}, 32766, 0), test_support::SolidEntry(1, 1)});
  // Image 1's only drawn pixel is two columns in, so trimming would move PX from 32766 to 32768.
  try {
    TrimmedEntries(doc, ImageRange::All(doc));
    ADD_FAILURE() << "not refused";
  } catch (const Error& error) {
    EXPECT_NE(std::string(error.what()).find("image 1: trimming would move PX to 32768"), std::string::npos)
        << error.what();
  }
  // A range of images 1 to 3 is refused too, since the last image is 2.
  EXPECT_THROW(TrimmedEntries(doc, {1, 3}), Error);
}

}  // namespace
}  // namespace zil
