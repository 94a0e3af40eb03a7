/*
 * Keeps a first and last cell and a current position between them. startAt and spanCells set the
 * range, stepForward and stepBack wrap around it, and bounce walks back and forth using a
 * direction flag. A step returns a value only when it wrapped.
 */
#include "ui/main_window/frame_range.h"

#include <algorithm>
#include <limits>

namespace zil::ui {

void FrameRange::startAt(int index, int frameCount, int cellCount) {
  first_ = index;
  current_ = index;
  // The sum is done in 64 bits: a count of 8 from index 5 gives 12, which is cut to 9 with 10
  // cells. With no cells, last is -1.
  const long long last = static_cast<long long>(frameCount) + index - 1;
  last_ = static_cast<int>(std::clamp<long long>(std::min<long long>(last, cellCount - 1LL),
                                                 std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void FrameRange::spanCells(int cellCount) {
  first_ = 0;
  last_ = cellCount - 1;
}

std::optional<int> FrameRange::stepForward() {
  // The position stops at int's maximum instead of overflowing. For a range of 2..4 at 4, the step
  // goes back to 2 and returns 2.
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

int FrameRange::bounce(int alongTravel) {
  // An empty or one-cell range, or a position outside it, restarts going forward from first_.
  if (first_ >= last_ || current_ < first_ || current_ > last_) {
    current_ = first_;
    backwards_ = false;
    return current_;
  }
  int direction = backwards_ ? -alongTravel : alongTravel;
  // The direction flips at the end it is heading for, so in a range of 0..2 a forward step from 2
  // goes to 1.
  if ((direction > 0 && current_ == last_) || (direction < 0 && current_ == first_)) {
    direction = -direction;
    backwards_ = !backwards_;
  }
  current_ += direction;
  return current_;
}

// With no cells this gives 0.
int FrameRange::cellFor(int index, int cellCount) { return std::clamp(index, 0, std::max(cellCount - 1, 0)); }

}  // namespace zil::ui
