// The frame range's rules: where a press starts it, how steps walk it and where they
// wrap.
#include "ui/frame_range.h"

#include <gtest/gtest.h>

#include <limits>

namespace zil::ui {
namespace {

TEST(FrameRangeTest, APressStartsTheRangeCutAtTheLastCell) {
  const struct {
    int index, frameCount, cellCount;
    FrameRange expected;
  } cases[] = {
      {20, 8, 24, {20, 20, 23}},  // cut at the last cell
      {2, 8, 24, {2, 2, 9}},     {0, 1, 24, {0, 0, 0}},
      {5, 0, 24, {5, 5, 4}},  // an empty range: the first step wraps
      {3, -4, 24, {3, 3, -2}},   {1, std::numeric_limits<int>::max(), 10, {1, 1, 9}},
  };
  for (const auto& c : cases) {
    FrameRange range(7, 8, 9);
    range.startAt(c.index, c.frameCount, c.cellCount);
    EXPECT_EQ(range, c.expected) << c.index << " " << c.frameCount << " " << c.cellCount;
  }
  FrameRange range(4, 6, 9);
  range.spanCells(24);  // the range box clear: the whole grid, the current frame kept
  EXPECT_EQ(range, FrameRange(0, 6, 23));
}

TEST(FrameRangeTest, StepsWalkTheRangeAndWrapToTheOtherEnd) {
  const struct {
    FrameRange start;
    bool forward;
    FrameRange after;
    std::optional<int> wrapTarget;
  } cases[] = {
      {{3, 5, 7}, true, {3, 6, 7}, std::nullopt},
      {{3, 7, 7}, true, {3, 3, 7}, 3},
      {{3, 3, 7}, false, {3, 7, 7}, 7},
      {{3, 4, 7}, false, {3, 3, 7}, std::nullopt},
      {{40, 2, 2}, true, {40, 40, 2}, 40},  // first after last: every step wraps
      {{0, 15, 100}, true, {0, 16, 100}, std::nullopt},
  };
  for (const auto& c : cases) {
    FrameRange range = c.start;
    const std::optional<int> wrapped = c.forward ? range.stepForward() : range.stepBack();
    EXPECT_EQ(range, c.after) << c.start.first() << " " << c.start.current() << " " << c.start.last();
    EXPECT_EQ(wrapped, c.wrapTarget);
  }
}

TEST(FrameRangeTest, TheWrapTargetIsCutToTheGridsCells) {
  const struct {
    int index, cellCount, cell;
  } cases[] = {{100, 15, 14}, {40, 15, 14}, {3, 15, 3}, {-2, 15, 0}, {5, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(FrameRange::cellFor(c.index, c.cellCount), c.cell) << c.index;
}

}  // namespace
}  // namespace zil::ui
