#include "core/animation/frame_range.h"

#include <algorithm>
#include <limits>

#include "core/animation/frame_cycle.h"

namespace zil {

void FrameRange::startAt(int index, int frameCount, int cellCount) {
  first_ = index;
  current_ = index;
  const long long last = static_cast<long long>(frameCount) + index - 1;
  last_ = static_cast<int>(std::clamp<long long>(std::min<long long>(last, cellCount - 1LL),
                                                 std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void FrameRange::spanCells(int cellCount) {
  first_ = 0;
  last_ = cellCount - 1;
}

std::optional<int> FrameRange::stepForward() {
  if (current_ < std::numeric_limits<int>::max()) ++current_;
  if (current_ <= last_) return std::nullopt;
  current_ = first_;
  return current_;
}

std::optional<int> FrameRange::stepBack() {
  if (current_ > std::numeric_limits<int>::min()) --current_;
  if (current_ >= first_) return std::nullopt;
  current_ = last_;
  return current_;
}

// The bounce is a place in the run's ping-pong cycle: going forwards the place is the
// distance from the first frame, coming back it lies past the turn at the last one.
int FrameRange::bounce(int alongTravel) {
  if (first_ >= last_ || current_ < first_ || current_ > last_) {
    current_ = first_;
    backwards_ = false;
    return current_;
  }
  const ImageRange run{first_, last_};
  const long long cycle = 2 * (static_cast<long long>(last_) - first_);  // CycleLength's, in 64 bits
  const long long fromFirst = static_cast<long long>(current_) - first_;
  const long long place = (backwards_ ? cycle - fromFirst : fromFirst) + alongTravel;
  current_ = ImageAtFrame(run, place, true);
  backwards_ = (place % cycle + cycle) % cycle > static_cast<long long>(last_) - first_;
  return current_;
}

int FrameRange::cellFor(int index, int cellCount) { return std::clamp(index, 0, std::max(cellCount - 1, 0)); }

}  // namespace zil
