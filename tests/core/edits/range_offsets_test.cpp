/*
 * Checks the offset commands on an image range. Each command returns new offset pairs without
 * touching the library, and ApplyOffsets writes them from a first position. Writing back the pairs
 * read beforehand undoes the change. Results outside sixteen bits and ranges outside the library
 * are refused, with messages naming the image and the value.
 */
#include "core/edits/range_offsets.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/support/error.h"
#include "support/library_builders.h"

namespace zil {
namespace {

using test_support::SolidEntry;

// Four images of odd and even sizes, offsets (10, 20), (-3, 4), (0, 0), (32760, -32760).
ImageLibrary Sample() {
  return test_support::MakeLibrary({SolidEntry(5, 7, 1, 10, 20), SolidEntry(4, 4, 1, -3, 4), SolidEntry(1, 1, 1, 0, 0),
                                    SolidEntry(33, 10, 1, 32760, -32760)});
}

OffsetPairs AllOffsets(const ImageLibrary& doc) { return OffsetsOf(doc, ImageRange::All(doc)); }

struct OffsetCase {
  std::string name;
  int first;  // where the computed pairs are applied
  std::function<OffsetPairs(const ImageLibrary&)> compute;
  OffsetPairs expected;  // the offsets of all four images afterwards
};

TEST(RangeOffsetsTest, CommandsGiveTheExpectedOffsets) {
  const OffsetPairs copied = {{100, 200}, {101, 201}};
  const OffsetPairs longCopy = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}};
  const std::vector<OffsetCase> cases = {
      {"shift",
       0,
       [](auto& d) {
         return ShiftedOffsets(d, {0, 2}, 5, -6);
       },
       {{15, 14}, {2, -2}, {5, -6}, {32760, -32760}}},
      {"set",
       1,
       [](auto& d) {
         return SetOffsets(d, {1, 3}, -7, 8);
       },
       {{10, 20}, {-7, 8}, {-7, 8}, {-7, 8}}},
      {"bottom centre",
       0,
       [](auto& d) {
         // Bottom centre sets PX to minus half the width, truncated, and PY to minus the height: 5
         // x 7 gives (-2, -7) and 33 x 10 gives (-16, -10).
         return AnchoredOffsets(d, {0, 3}, Anchor::BottomCentre);
       },
       {{-2, -7}, {-2, -4}, {0, -1}, {-16, -10}}},
      {"centre",
       0,
       [](auto& d) {
         // Centre halves both sides, truncating: 5 x 7 gives (-2, -3) and 1 x 1 gives (0, 0).
         return AnchoredOffsets(d, {0, 3}, Anchor::Centre);
       },
       {{-2, -3}, {-2, -2}, {0, 0}, {-16, -5}}},
      {"paste both onto a longer range",
       1,
       [&](auto& d) {
         // Only as many images change as there are copied pairs, so two pairs on images 1 to 3
         // leave image 3 as it was.
         return PastedOffsets(d, {1, 3}, copied, OffsetAxes::Both);
       },
       {{10, 20}, {100, 200}, {101, 201}, {32760, -32760}}},
      {"paste X onto a shorter range",
       2,
       [&](auto& d) {
         // Extra copied pairs are dropped and only X is taken: images 2 and 3 get X 1 and 3 and
         // keep their Y.
         return PastedOffsets(d, {2, 3}, longCopy, OffsetAxes::X);
       },
       {{10, 20}, {-3, 4}, {1, 0}, {3, -32760}}},
      {"paste Y onto a shorter range",
       0,
       [&](auto& d) {
         return PastedOffsets(d, {0, 0}, longCopy, OffsetAxes::Y);
       },
       {{10, 2}, {-3, 4}, {0, 0}, {32760, -32760}}},
      {"empty range",
       0,
       [](auto& d) {
         // A range whose first index is above its last gives no pairs, so nothing changes.
         return ShiftedOffsets(d, {2, 1}, 1, 1);
       },
       {{10, 20}, {-3, 4}, {0, 0}, {32760, -32760}}},
  };
  for (const OffsetCase& c : cases) {
    SCOPED_TRACE(c.name);
    ImageLibrary doc = Sample();
    const OffsetPairs pairs = c.compute(doc);
    // The old offsets are read over exactly the span the pairs cover, so applying them again
    // restores that span and nothing else.
    const OffsetPairs old = OffsetsOf(doc, {c.first, c.first + static_cast<int>(pairs.size()) - 1});
    ApplyOffsets(doc, c.first, pairs);
    EXPECT_EQ(AllOffsets(doc), c.expected);
    ApplyOffsets(doc, c.first, old);  // the undo
    EXPECT_EQ(AllOffsets(doc), AllOffsets(Sample()));
  }
}

TEST(RangeOffsetsTest, ResultsOutsideSixteenBitsAreRefusedNamingTheFirstImageAndValue) {
  const ImageLibrary doc = Sample();
  const std::vector<std::pair<std::function<void()>, std::string>> refusals = {
      {[&] {
         ShiftedOffsets(doc, {0, 3}, 8, 0);
       },
       "image 3: PX would be 32768"},
      {[&] {
         // Images 2 and 3 would leave the range too, but only the first is named: image 1, at 4 -
         // 32773.
         ShiftedOffsets(doc, {1, 3}, 0, -32773);
       },
       "image 1: PY would be -32769"},
      {[&] {
         // The message shows the full sum 10 + 2147483647, which is more than a 32-bit int holds.
         ShiftedOffsets(doc, {0, 3}, 2147483647, 0);
       },
       "image 0: PX would be 2147483657"},
      {[&] {
         SetOffsets(doc, {0, 0}, 0, 40000);
       },
       "image 0: PY would be 40000"},
      {[&] {
         ShiftedOffsets(doc, {2, 4}, 0, 0);
       },
       "range 2-4 goes beyond the last image (3)"},
      {[&] {
         SetOffsets(doc, {-1, 0}, 0, 0);
       },
       "range -1-0"},
  };
  for (const auto& [command, message] : refusals) {
    try {
      command();
      ADD_FAILURE() << "not refused: " << message;
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
  }
  ImageLibrary target = Sample();
  // Image 3 is the last, so the second pair has nowhere to go. The next line checks that image 3
  // did not take the first pair either.
  EXPECT_THROW(ApplyOffsets(target, 3, OffsetPairs{{1, 1}, {2, 2}}), std::out_of_range);
  EXPECT_EQ(AllOffsets(target), AllOffsets(doc));
}

}  // namespace
}  // namespace zil
