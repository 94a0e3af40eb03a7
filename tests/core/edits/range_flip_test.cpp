/*
 * Checks the range flip of a library's images: each flipped image must draw the mirror of what it
 * drew, and two flips must give back the original bytes and offsets. An offset leaving sixteen
 * bits, or a range past the last image, must throw Error. FlippedEntries only computes placed
 * entries, and Apply writes them into the library.
 */
#include "core/edits/range_flip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/support/error.h"
#include "support/drawn_pixels.h"
#include "support/library_builders.h"

namespace zil {
namespace {

using test_support::MakeEntry;
using test_support::MakeLibrary;

using test_support::Drawing;
// Every pixel an entry draws, index 0 included.
Drawing Drawn(const ImageEntry& entry) { return test_support::Drawn(entry, true); }

// Mirrors about the edge of the pixel at the origin. Horizontally x becomes -1 - x, so columns 0
// and 4 land on -1 and -5; vertically y is mirrored the same way.
Drawing Mirrored(const Drawing& drawn, FlipAxis axis) {
  Drawing mirrored;
  for (const auto& [at, index] : drawn) {
    const auto [x, y] = at;
    mirrored[axis == FlipAxis::Horizontal ? std::pair{-1 - x, y} : std::pair{x, -1 - y}] = index;
  }
  return mirrored;
}

ImageLibrary OddSprites() {
  return MakeLibrary({MakeEntry(5, 3, -2, -3, 1), MakeEntry(7, 4, 10, -40, 2), MakeEntry(4, 1, 0, 0, 3),
                      MakeEntry(1, 6, -300, 25, 4), MakeEntry(13, 9, 3, 7, 5)});
}

// Takes the list by value because ExchangeEntries swaps entries between it and the library, as the
// undo in the trim test shows. What comes back is dropped here.
void Apply(ImageLibrary& doc, std::vector<PlacedEntry> placed) { ExchangeEntries(doc, placed); }

TEST(RangeFlipTest, EachImageDrawsTheMirrorOfWhatItDrew) {
  for (const FlipAxis axis : {FlipAxis::Horizontal, FlipAxis::Vertical}) {
    ImageLibrary doc = OddSprites();
    std::vector<Drawing> before;
    for (const ImageEntry& entry : doc.Entries()) before.push_back(Drawn(entry));
    Apply(doc, FlippedEntries(doc, ImageRange::All(doc), axis));
    for (int i = 0; i < doc.Count(); ++i) {
      EXPECT_EQ(Drawn(doc.At(i)), Mirrored(before[static_cast<std::size_t>(i)], axis)) << "image " << i;
    }
  }
}

TEST(RangeFlipTest, FlippingTwiceGivesBackTheSameBytesAndOffsets) {
  for (const FlipAxis axis : {FlipAxis::Horizontal, FlipAxis::Vertical}) {
    const ImageLibrary original = OddSprites();
    ImageLibrary doc = original;
    doc.Append(ImageEntry{});  // draws nothing: only its offsets mirror
    Apply(doc, FlippedEntries(doc, {1, 5}, axis));
    // After one flip the offsets must differ, so that the second flip cannot pass without anything
    // having moved.
    EXPECT_NE(doc.At(1).PY + doc.At(1).PX, original.At(1).PY + original.At(1).PX);
    Apply(doc, FlippedEntries(doc, {1, 5}, axis));
    for (int i = 0; i < original.Count(); ++i) {
      const ImageEntry& was = original.At(i);
      const ImageEntry& is = doc.At(i);
      EXPECT_EQ(std::pair(is.PX, is.PY), std::pair(was.PX, was.PY)) << "image " << i;
      EXPECT_TRUE(std::ranges::equal(is.Pixels, was.Pixels)) << "image " << i;
    }
  }
}

TEST(RangeFlipTest, AnOffsetOutsideSixteenBitsRefusesTheWholeRangeNamingTheImage) {
  // -(-32768) - 0 = 32768 and -(32000) - 769 = -32769 both leave the range.
  ImageLibrary doc = MakeLibrary({MakeEntry(4, 2, 1, 1, 1), MakeEntry(769, 2, 32000, 0, 2)});
  ImageEntry empty;
  empty.PY = -32768;
  doc.Append(empty);
  // Only image 1 fails a horizontal flip and only image 2 fails a vertical one, so each message
  // must name that image.
  for (const auto& [axis, image] :
       {std::pair{FlipAxis::Horizontal, "image 1"}, std::pair{FlipAxis::Vertical, "image 2"}}) {
    try {
      FlippedEntries(doc, ImageRange::All(doc), axis);
      ADD_FAILURE() << "no refusal";
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find(image), std::string::npos) << error.what();
    }
  }
}

// OddSprites holds images 0 to 4 and ranges include both ends, so {3, 5} reaches one past the last
// image.
TEST(RangeFlipTest, ARangeOutsideTheLibraryIsRefused) {
  const ImageLibrary doc = OddSprites();
  EXPECT_THROW(FlippedEntries(doc, {3, 5}, FlipAxis::Horizontal), Error);
}

}  // namespace
}  // namespace zil
