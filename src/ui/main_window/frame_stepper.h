#pragma once
// FrameStepper: Prev and Next, which the animation also uses, for every open window at
// once. Each window walks its own frame range: shorter ones start over, or played
// ping-pong turn at their ends (FrameRange's rule).
#include "ui/main_window/slot_model.h"

namespace zil::ui {

class LibraryWindow;

class FrameStepper {
 public:
  explicit FrameStepper(const SlotModel<LibraryWindow>& slotModel) : slots_(slotModel) {}

  void stepBack(bool pingPong);
  void stepForward(bool pingPong);

 private:
  void bounce(bool forward);

  const SlotModel<LibraryWindow>& slots_;
};

}  // namespace zil::ui
