/*
 * Checks ImageLibrary: row strides rounded up to four bytes, pixel buffers of stride times height,
 * Insert and Remove that keep order and reject bad indices, and ClearImages that drops only the
 * images.
 */
#include "core/image_library.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zil {
namespace {

TEST(ImageLibraryTest, RowStrideRoundsUpToFourBytes) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {30, 32}, {48, 48}, {800, 800}, {32767, 32768}};
  for (const auto& [width, stride] : cases) EXPECT_EQ(RowStride(width), stride) << width;
}

// Every pixel byte and PX equal the tag, so order can be read back after moves; the default 4 x 2
// entry holds stride 4 times 2 rows, 8 bytes.
ImageEntry Tagged(int tag, int width = 4, int height = 2) {
  ImageEntry entry;
  entry.Width = static_cast<std::int16_t>(width);
  entry.Height = static_cast<std::int16_t>(height);
  entry.PX = static_cast<std::int16_t>(tag);
  entry.Pixels.assign(entry.PixelSize(), static_cast<std::uint8_t>(tag));
  return entry;
}

TEST(ImageLibraryTest, PixelSizeFollowsRowStrideAndIsZeroForEmptyImages) {
  // Width 5 has stride 8, so 3 rows take 24 bytes.
  EXPECT_EQ(Tagged(0, 5, 3).PixelSize(), 24u);
  EXPECT_EQ(Tagged(0, 0, 7).PixelSize(), 0u);
  EXPECT_EQ(Tagged(0, 7, 0).PixelSize(), 0u);
}

TEST(ImageLibraryTest, InsertAndRemoveKeepOrder) {
  ImageLibrary doc;
  doc.Append(Tagged(1));
  doc.Append(Tagged(3));
  doc.Insert(1, Tagged(2));
  doc.Insert(0, Tagged(0));
  doc.Insert(4, Tagged(4));
  ASSERT_EQ(doc.Count(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(doc.At(i).PX, i);
  EXPECT_EQ(doc.PixelBytesHeld(), 5u * 8);

  // From 0 1 2 3 4, removing index 0 leaves 1 2 3 4, index 3 drops 4, and index 1 drops 2, leaving
  // 1 and 3.
  doc.Remove(0);
  doc.Remove(3);
  doc.Remove(1);
  ASSERT_EQ(doc.Count(), 2);
  EXPECT_EQ(doc.At(0).PX, 1);
  EXPECT_EQ(doc.At(1).PX, 3);

  // Insert takes 0 to Count, so 3 is past two entries; failed calls leave the count at 2.
  EXPECT_THROW(doc.Insert(3, Tagged(9)), std::out_of_range);
  EXPECT_THROW(doc.Insert(-1, Tagged(9)), std::out_of_range);
  EXPECT_THROW(doc.Remove(2), std::out_of_range);
  EXPECT_EQ(doc.Count(), 2);
}

TEST(ImageLibraryTest, ClearImagesKeepsPaletteAndSavedFlag) {
  ImageLibrary doc;
  EXPECT_EQ(doc.Palette, PaletteBytes{});  // a new document's colours are all black
  doc.ClearImages();                       // nothing to clear: nothing changes
  EXPECT_EQ(doc.Count(), 0);

  doc.Palette[5] = 200;
  doc.Saved = false;
  doc.Append(Tagged(1));
  doc.Append(Tagged(2));
  const PaletteBytes palette = doc.Palette;
  doc.ClearImages();
  EXPECT_EQ(doc.Count(), 0);
  EXPECT_EQ(doc.PixelBytesHeld(), 0u);
  EXPECT_EQ(doc.Palette, palette);
  EXPECT_FALSE(doc.Saved);
}

}  // namespace
}  // namespace zil
