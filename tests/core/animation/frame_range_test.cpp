// The frame range's rules: where a press starts it, how steps walk it and where they
// wrap.
#include "core/animation/frame_range.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace zil {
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

TEST(FrameRangeTest, PingPongTurnsAtEitherEndAndPrevRetracesNext) {
  // Each step is '>' (Next) or '<' (Prev); the frames are those shown after each step.
  const struct {
    FrameRange start;
    const char* steps;
    std::vector<int> frames;
  } cases[] = {
      {{3, 3, 5}, ">>>>>>>", {4, 5, 4, 3, 4, 5, 4}},
      {{3, 4, 5}, "><<<<<", {5, 4, 3, 4, 5, 4}},  // Prev walks the same path the other way
      {{3, 3, 5}, ">>><<<", {4, 5, 4, 5, 4, 3}},  // back over the turn at the last frame
      {{2, 2, 3}, ">>>", {3, 2, 3}},
      {{6, 6, 6}, ">><", {6, 6, 6}},  // one frame: nowhere to go
      {{3, 9, 5}, ">>", {3, 4}},      // outside the range: starts over at the first
      {{3, 1, 5}, "<<", {3, 4}},      // whichever way it was stepped
      {{8, 8, 2}, ">>", {8, 8}},      // first after last: stays on the first
  };
  for (const auto& c : cases) {
    FrameRange range = c.start;
    std::vector<int> frames;
    for (const char* step = c.steps; *step != '\0'; ++step) {
      frames.push_back(*step == '>' ? range.bounceForward() : range.bounceBack());
      EXPECT_EQ(range.current(), frames.back());
    }
    EXPECT_EQ(frames, c.frames) << c.start.first() << " " << c.start.current() << " " << c.start.last() << " "
                                << c.steps;
  }
  FrameRange range(3, 5, 5);  // a cell chosen by the user: the bounce goes on from there
  range.moveTo(4);
  EXPECT_EQ(range.bounceForward(), 5);
}

TEST(FrameRangeTest, TheWrapTargetIsCutToTheGridsCells) {
  const struct {
    int index, cellCount, cell;
  } cases[] = {{100, 15, 14}, {40, 15, 14}, {3, 15, 3}, {-2, 15, 0}, {5, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(FrameRange::cellFor(c.index, c.cellCount), c.cell) << c.index;
}

}  // namespace
}  // namespace zil
