#include "ui/main_window/frame_stepper.h"

#include "ui/library_window/library_window.h"

namespace zil::ui {

// Every open grid's selection moves one cell, then every window's frame steps,
// from the last slot down. Played ping-pong, each window goes straight to its next
// frame of the bounce.
void FrameStepper::stepBack(bool pingPong) {
  if (pingPong) return bounce(false);
  for (int slot = kSlotCount - 1; slot >= 0; --slot) {
    if (LibraryWindow* window = slots_.openAt(slot)) window->stepSelectionBack();
  }
  for (int slot = kSlotCount - 1; slot >= 0; --slot) {
    if (LibraryWindow* window = slots_.openAt(slot)) window->stepFrameBack();
  }
}

void FrameStepper::stepForward(bool pingPong) {
  if (pingPong) return bounce(true);
  for (int slot = kSlotCount - 1; slot >= 0; --slot) {
    if (LibraryWindow* window = slots_.openAt(slot)) window->stepSelectionForward();
  }
  for (int slot = kSlotCount - 1; slot >= 0; --slot) {
    if (LibraryWindow* window = slots_.openAt(slot)) window->stepFrameForward();
  }
}

void FrameStepper::bounce(bool forward) {
  for (int slot = kSlotCount - 1; slot >= 0; --slot) {
    if (LibraryWindow* window = slots_.openAt(slot)) window->bounceFrame(forward);
  }
}

}  // namespace zil::ui
