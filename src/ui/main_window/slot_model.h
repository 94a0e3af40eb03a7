#pragma once
// SlotModel: which window is in which of the eight slots. Every window always has a
// slot; the open ones are packed into the lowest slots, so the first free window is
// the one just after the last open one. Closing a window moves those above it down one
// slot each and puts it after them; moving a window up swaps it with the one before.
#include <algorithm>
#include <array>

namespace zil::ui {

constexpr int kSlotCount = 8;

template <typename Window>
class SlotModel {
 public:
  // The windows in their starting slots, all free.
  explicit SlotModel(const std::array<Window*, kSlotCount>& windows) : windows_(windows) {}

  int openCount() const { return openCount_; }
  // The window in `slot` (open or free), null outside 0..7.
  Window* at(int slot) const { return inRange(slot) ? windows_[static_cast<std::size_t>(slot)] : nullptr; }
  // The window in `slot` when it is open, else null.
  Window* openAt(int slot) const { return slot >= 0 && slot < openCount_ ? at(slot) : nullptr; }
  int slotOf(const Window* window) const {
    const auto found = std::find(windows_.begin(), windows_.end(), window);
    return found == windows_.end() ? -1 : static_cast<int>(found - windows_.begin());
  }
  Window* firstFree() const { return openCount_ < kSlotCount ? at(openCount_) : nullptr; }

  // Takes the first free window into use; gives it, or null when all are open.
  Window* open() {
    Window* window = firstFree();
    if (window != nullptr) ++openCount_;
    return window;
  }
  // Frees the window in `slot`: the open windows above move down one slot each and
  // the freed one follows them. False when the slot holds no open window.
  bool close(int slot) {
    if (openAt(slot) == nullptr) return false;
    const auto begin = windows_.begin();
    std::rotate(begin + slot, begin + slot + 1, begin + openCount_);
    --openCount_;
    return true;
  }
  // Swaps the window in `slot` with the one in the slot before it. False for slot 0 or
  // a slot that is not open.
  bool moveUp(int slot) {
    if (slot <= 0 || openAt(slot) == nullptr) return false;
    std::swap(windows_[static_cast<std::size_t>(slot - 1)], windows_[static_cast<std::size_t>(slot)]);
    return true;
  }

 private:
  static bool inRange(int slot) { return slot >= 0 && slot < kSlotCount; }

  std::array<Window*, kSlotCount> windows_;
  int openCount_ = 0;
};

}  // namespace zil::ui
