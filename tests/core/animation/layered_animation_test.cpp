// The rules of runs played together: how long the animation is, which image each run
// shows in a frame, and the canvas that holds every image of every run.
#include <gtest/gtest.h>

#include <vector>

#include "core/animation/animation_canvas.h"
#include "core/animation/frame_cycle.h"
#include "support/library_builders.h"

namespace zil {
namespace {

using test_support::MakeLibrary;
using test_support::SolidEntry;

TEST(LayeredAnimationTest, TheAnimationIsAsLongAsTheLongestCycle) {
  const struct {
    std::vector<ImageRange> runs;
    bool pingPong;
    int frames;
  } cases[] = {
      {{{0, 2}}, false, 3}, {{{0, 2}}, true, 4},  // 0 1 2 1: neither end twice in a row
      {{{5, 5}}, true, 1},                        // one image: nowhere to turn
      {{{0, 1}}, true, 2},  {{{0, 2}, {4, 8}}, false, 5}, {{{0, 3}, {4, 6}}, true, 6},
      {{{3, 2}}, true, 0},  // an empty run
      {{}, false, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LayeredCycleLength(c.runs, c.pingPong), c.frames) << c.runs.size() << " " << c.pingPong;
  }
}

TEST(LayeredAnimationTest, ShorterRunsStartOverOrTurnAtTheirEnds) {
  const struct {
    ImageRange run;
    bool pingPong;
    std::vector<int> images;  // frames 0, 1, ...
  } cases[] = {
      {{2, 4}, false, {2, 3, 4, 2, 3, 4, 2}},
      {{2, 4}, true, {2, 3, 4, 3, 2, 3, 4, 3}},
      {{0, 1}, true, {0, 1, 0, 1}},
      {{7, 7}, true, {7, 7, 7}},
      {{10, 13}, true, {10, 11, 12, 13, 12, 11, 10, 11}},
  };
  for (const auto& c : cases) {
    std::vector<int> images;
    for (std::size_t frame = 0; frame < c.images.size(); ++frame) {
      images.push_back(ImageAtFrame(c.run, static_cast<long long>(frame), c.pingPong));
    }
    EXPECT_EQ(images, c.images) << c.run.First << "-" << c.run.Last << " " << c.pingPong;
  }
  // A frame before frame 0 counts back through the cycle.
  EXPECT_EQ(ImageAtFrame({2, 4}, -1, true), 3);
  EXPECT_EQ(ImageAtFrame({2, 4}, -3, false), 2);
}

TEST(LayeredAnimationTest, TheCanvasHoldsEveryImageOfEveryRunAtItsOffsets) {
  // Image 0 of each library lies outside the runs below and takes no room.
  const ImageLibrary left = MakeLibrary(
      {SolidEntry(9, 9, 1, -500, -500), SolidEntry(3, 2, 1, -4, -6), SolidEntry(2, 2, 1, -1, 0), ImageEntry{}});
  const ImageLibrary right = MakeLibrary({SolidEntry(9, 9, 1, 500, 500), SolidEntry(4, 5, 1, 6, 3)});
  const struct {
    std::vector<AnimationLayer> layers;
    int left, top, width, height;
  } cases[] = {
      {{{&left, {1, 2}}}, -4, -6, 5, 8},                      // negative offsets only: -4 .. 1, -6 .. 2
      {{{&right, {1, 1}}}, 6, 3, 4, 5},                       // positive offsets only
      {{{&left, {1, 3}}, {&right, {1, 1}}}, -4, -6, 14, 14},  // both: -4 .. 10, -6 .. 8
      {{{&left, {3, 3}}}, 0, 0, 0, 0},                        // an image without pixels takes no room
      {{}, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const AnimationCanvas canvas = UnitedCanvas(c.layers);
    EXPECT_EQ(canvas.Left, c.left) << c.layers.size();
    EXPECT_EQ(canvas.Top, c.top) << c.layers.size();
    EXPECT_EQ(canvas.Width, c.width) << c.layers.size();
    EXPECT_EQ(canvas.Height, c.height) << c.layers.size();
  }
}

}  // namespace
}  // namespace zil
