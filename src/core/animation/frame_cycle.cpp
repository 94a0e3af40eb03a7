#include "core/animation/frame_cycle.h"

#include <algorithm>

namespace zil {

namespace {

// In 64 bits: a run may span most of the int range.
long long CycleOf(ImageRange run, bool pingPong) {
  const long long count = static_cast<long long>(run.Last) - run.First + 1;
  if (count <= 0) return 0;
  if (pingPong && count > 1) return 2 * (count - 1);
  return count;
}

}  // namespace

int CycleLength(ImageRange run, bool pingPong) { return static_cast<int>(CycleOf(run, pingPong)); }

int LayeredCycleLength(std::span<const ImageRange> runs, bool pingPong) {
  int frames = 0;
  for (const ImageRange& run : runs) frames = std::max(frames, CycleLength(run, pingPong));
  return frames;
}

int ImageAtFrame(ImageRange run, long long frame, bool pingPong) {
  const long long cycle = CycleOf(run, pingPong);
  if (cycle == 0) return run.First;
  const long long step = (frame % cycle + cycle) % cycle;
  // Past the last image, ping-pong walks back from it.
  const long long back = step - (static_cast<long long>(run.Last) - run.First);
  return static_cast<int>(back > 0 ? run.Last - back : run.First + step);
}

}  // namespace zil
