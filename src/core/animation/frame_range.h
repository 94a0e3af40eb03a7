#pragma once
// FrameRange: the run of image indexes Prev, Next and the animation cycle through in
// one image list window: first, current and last. Stepping past an end wraps to the
// other end; the wrap target is the cell the grid then selects, cut to the cells the
// grid has. Played ping-pong, the run turns back at either end instead, as ImageAtFrame
// plays it (frame_cycle.h). Plain data: no toolkit, so its rules are tested as a table.
#include <optional>

namespace zil {

class FrameRange {
 public:
  FrameRange() = default;
  FrameRange(int first, int current, int last) : first_(first), current_(current), last_(last) {}

  int first() const { return first_; }
  int current() const { return current_; }
  int last() const { return last_; }
  bool operator==(const FrameRange&) const = default;

  // A press on the grid with the range box ticked: `frameCount` frames from `index`
  // on, cut at the grid's last cell; the current frame is the first.
  void startAt(int index, int frameCount, int cellCount);
  // A press with the range box clear: every cell of the grid, the current frame kept.
  void spanCells(int cellCount);
  // One frame on (back). When that leaves the range the current frame wraps to the
  // other end, and the index the grid is to select is given back.
  std::optional<int> stepForward();
  std::optional<int> stepBack();

  // Ping-pong: one frame on in the direction of travel, turning back at either end, so
  // the run goes first, ..., last, ..., first, ... and shows no end twice in a row. A
  // current frame outside the range starts over at the first, going forwards. Gives the
  // index the grid is to select.
  int bounceForward() { return bounce(1); }
  // One frame against the direction of travel, turning at the ends the same way: it
  // retraces the frames bounceForward went through.
  int bounceBack() { return bounce(-1); }
  // The bounce goes on from `index` (a cell the user chose), in the same direction.
  void moveTo(int index) { current_ = index; }

  // The cell that stands in for an index on a grid of `cellCount` cells: a range end
  // may name a cell the grid does not have, and then the last cell is selected.
  static int cellFor(int index, int cellCount);

 private:
  int bounce(int alongTravel);

  int first_ = 0;
  int current_ = 0;
  int last_ = 0;
  bool backwards_ = false;  // ping-pong's direction of travel
};

}  // namespace zil
