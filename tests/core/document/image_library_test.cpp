#include "core/document/image_library.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zil {
namespace {

TEST(ImageLibraryTest, RowStrideRoundsUpToFourBytes) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {30, 32}, {48, 48}, {800, 800}, {32767, 32768}};
  for (const auto& [width, stride] : cases) EXPECT_EQ(RowStride(width), stride) << width;
}

ImageEntry Tagged(int tag, int width = 4, int height = 2) {
  ImageEntry entry;
  entry.Width = static_cast<std::int16_t>(width);
  entry.Height = static_cast<std::int16_t>(height);
  entry.PX = static_cast<std::int16_t>(tag);
  entry.Pixels = PixelBuilder(entry.PixelSize(), static_cast<std::uint8_t>(tag)).Freeze();
  return entry;
}

TEST(ImageLibraryTest, PixelSizeFollowsRowStrideAndIsZeroForEmptyImages) {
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

  doc.Remove(0);
  doc.Remove(3);
  doc.Remove(1);
  ASSERT_EQ(doc.Count(), 2);
  EXPECT_EQ(doc.At(0).PX, 1);
  EXPECT_EQ(doc.At(1).PX, 3);

  EXPECT_THROW(doc.Insert(3, Tagged(9)), std::out_of_range);
  EXPECT_THROW(doc.Insert(-1, Tagged(9)), std::out_of_range);
  EXPECT_THROW(doc.Remove(2), std::out_of_range);
  EXPECT_EQ(doc.Count(), 2);
}

// PX of every entry, in order.
std::vector<int> Tags(const ImageLibrary& doc) {
  std::vector<int> tags;
  for (const ImageEntry& entry : doc.Entries()) tags.push_back(entry.PX);
  return tags;
}

ImageLibrary Tagged(std::initializer_list<int> tags) {
  ImageLibrary doc;
  for (int tag : tags) doc.Append(Tagged(tag, 4 + tag % 3 * 4, 3));
  return doc;
}

struct RangeCase {
  const char* Name;
  std::initializer_list<int> Before;
  int First;
  int Count;
  std::vector<int> Removed;
  std::vector<int> After;
};

// Runs taken out and put back at the front, in the middle, at the end and as a whole;
// putting back what came out restores the document byte for byte, and neither step nor
// copying the entries allocates a pixel byte.
TEST(ImageLibraryTest, RunsComeOutAndGoBackInOrderWithoutCopyingPixels) {
  const RangeCase cases[] = {
      {"front", {1, 2, 3, 4, 5}, 0, 2, {1, 2}, {3, 4, 5}}, {"middle", {1, 2, 3, 4, 5}, 1, 3, {2, 3, 4}, {1, 5}},
      {"end", {1, 2, 3, 4, 5}, 3, 2, {4, 5}, {1, 2, 3}},   {"all", {1, 2, 3}, 0, 3, {1, 2, 3}, {}},
      {"nothing", {1, 2, 3}, 3, 0, {}, {1, 2, 3}},         {"empty document", {}, 0, 0, {}, {}},
  };
  for (const RangeCase& c : cases) {
    const ImageLibrary original = Tagged(c.Before);
    ImageLibrary doc = original;
    const std::uint64_t allocated = PixelBytesAllocated();

    std::vector<ImageEntry> removed = doc.RemoveRange(c.First, c.Count);
    std::vector<int> removedTags;
    for (const ImageEntry& entry : removed) removedTags.push_back(entry.PX);
    EXPECT_EQ(removedTags, c.Removed) << c.Name;
    EXPECT_EQ(Tags(doc), c.After) << c.Name;

    doc.InsertRange(c.First, std::move(removed));
    ASSERT_EQ(doc.Count(), original.Count()) << c.Name;
    for (int i = 0; i < doc.Count(); ++i) {
      EXPECT_TRUE(doc.At(i).Pixels.SharesBytesWith(original.At(i).Pixels)) << c.Name << " " << i;
      EXPECT_EQ(doc.At(i).Width, original.At(i).Width) << c.Name << " " << i;
      EXPECT_EQ(doc.At(i).Pixels, original.At(i).Pixels) << c.Name << " " << i;
    }
    EXPECT_EQ(PixelBytesAllocated(), allocated) << c.Name;
  }
}

// Pasting a copy buffer: at the front, in the middle, at the end, into an empty document,
// and a run of the document into itself.
TEST(ImageLibraryTest, InsertedRunsShareThePixelsOfWhatTheyCopy) {
  const std::vector<ImageEntry> buffer = {Tagged(7), Tagged(8)};
  const struct {
    const char* Name;
    std::initializer_list<int> Before;
    int Position;
    std::vector<int> After;
  } cases[] = {
      {"front", {1, 2, 3}, 0, {7, 8, 1, 2, 3}},
      {"middle", {1, 2, 3}, 2, {1, 2, 7, 8, 3}},
      {"end", {1, 2, 3}, 3, {1, 2, 3, 7, 8}},
      {"empty document", {}, 0, {7, 8}},
  };
  for (const auto& c : cases) {
    ImageLibrary doc = Tagged(c.Before);
    const std::uint64_t allocated = PixelBytesAllocated();
    doc.InsertRange(c.Position, buffer);
    EXPECT_EQ(Tags(doc), c.After) << c.Name;
    EXPECT_TRUE(doc.At(c.Position).Pixels.SharesBytesWith(buffer[0].Pixels)) << c.Name;
    EXPECT_EQ(PixelBytesAllocated(), allocated) << c.Name;
  }

  ImageLibrary doc = Tagged({1, 2, 3, 4});
  doc.Reserve(4);  // no spare room: the run of its own list moves while it goes in
  doc.InsertRange(1, doc.Entries().subspan(2, 2));
  EXPECT_EQ(Tags(doc), (std::vector<int>{1, 3, 4, 2, 3, 4}));
  EXPECT_TRUE(doc.At(1).Pixels.SharesBytesWith(doc.At(4).Pixels));
}

TEST(ImageLibraryTest, RunsOutOfRangeChangeNothing) {
  ImageLibrary doc = Tagged({1, 2, 3});
  const std::vector<ImageEntry> one = {Tagged(9)};
  EXPECT_THROW(doc.InsertRange(-1, one), std::out_of_range);
  EXPECT_THROW(doc.InsertRange(4, one), std::out_of_range);
  EXPECT_THROW(doc.RemoveRange(-1, 1), std::out_of_range);
  EXPECT_THROW(doc.RemoveRange(2, 2), std::out_of_range);
  EXPECT_THROW(doc.RemoveRange(1, -1), std::out_of_range);
  EXPECT_THROW(doc.RemoveRange(1, INT32_MAX), std::out_of_range);
  EXPECT_EQ(Tags(doc), (std::vector<int>{1, 2, 3}));
}

// A removed run that someone keeps holds its pixels, and only its pixels: the document's
// snapshot and the run share them, and dropping every holder gives the bytes back.
TEST(ImageLibraryTest, RemovedPixelsLiveAsLongAsTheirLastHolder) {
  const std::uint64_t inUse = PixelBytesInUse();
  ImageLibrary doc = Tagged({1, 2, 3, 4});
  const std::size_t held = doc.PixelBytesHeld();
  EXPECT_EQ(PixelBytesInUse(), inUse + held);

  ImageLibrary snapshot = doc;
  std::vector<ImageEntry> removed = doc.RemoveRange(1, 2);
  EXPECT_EQ(PixelBytesInUse(), inUse + held);
  snapshot.ClearImages();
  EXPECT_EQ(PixelBytesInUse(), inUse + held);
  removed.clear();
  EXPECT_EQ(PixelBytesInUse(), inUse + doc.PixelBytesHeld());
}

TEST(ImageLibraryTest, ClearImagesKeepsPalette) {
  ImageLibrary doc;
  EXPECT_EQ(doc.Palette, PaletteBytes{});  // a new document's colours are all black
  doc.ClearImages();                       // nothing to clear: nothing changes
  EXPECT_EQ(doc.Count(), 0);

  doc.Palette[5] = 200;
  doc.Append(Tagged(1));
  doc.Append(Tagged(2));
  const PaletteBytes palette = doc.Palette;
  doc.ClearImages();
  EXPECT_EQ(doc.Count(), 0);
  EXPECT_EQ(doc.PixelBytesHeld(), 0u);
  EXPECT_EQ(doc.Palette, palette);
}

}  // namespace
}  // namespace zil
