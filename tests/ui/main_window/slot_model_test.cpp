// The eight slots: packing on close, moving up, the first free slot.
#include "ui/main_window/slot_model.h"

#include <gtest/gtest.h>

#include <string>

namespace zil::ui {
namespace {

struct Named {
  char name;
};

class SlotModelTest : public ::testing::Test {
 protected:
  std::array<Named, kSlotCount> windows{{{'a'}, {'b'}, {'c'}, {'d'}, {'e'}, {'f'}, {'g'}, {'h'}}};
  SlotModel<Named> slots{
      {&windows[0], &windows[1], &windows[2], &windows[3], &windows[4], &windows[5], &windows[6], &windows[7]}};

  // The windows in slot order, open ones in upper case.
  std::string Order() const {
    std::string order;
    for (int slot = 0; slot < kSlotCount; ++slot) {
      const char name = slots.at(slot)->name;
      order += slots.openAt(slot) != nullptr ? static_cast<char>(name - 'a' + 'A') : name;
    }
    return order;
  }
};

TEST_F(SlotModelTest, OpenTakesTheFirstFreeSlotUntilAllAreOpen) {
  EXPECT_EQ(slots.firstFree(), &windows[0]);
  for (int i = 0; i < kSlotCount; ++i) EXPECT_EQ(slots.open(), &windows[i]);
  EXPECT_EQ(slots.open(), nullptr);
  EXPECT_EQ(slots.firstFree(), nullptr);
  EXPECT_EQ(Order(), "ABCDEFGH");
  EXPECT_EQ(slots.at(8), nullptr);
  EXPECT_EQ(slots.at(-1), nullptr);
}

TEST_F(SlotModelTest, ClosingPacksTheOpenWindowsAndMovingUpSwaps) {
  for (int i = 0; i < 4; ++i) slots.open();
  const struct {
    const char* action;
    int slot;
    bool done;
    const char* order;
  } steps[] = {
      {"close", 1, true, "ACDbefgh"},   // c and d move down, b follows them
      {"close", 5, false, "ACDbefgh"},  // a free slot
      {"up", 2, true, "ADCbefgh"},     {"up", 0, false, "ADCbefgh"},
      {"up", 3, false, "ADCbefgh"},    // a free slot does not move
      {"close", 2, true, "ADcbefgh"},  // the last open one: nothing moves
      {"close", 0, true, "Dacbefgh"},
  };
  for (const auto& step : steps) {
    const bool done = std::string(step.action) == "close" ? slots.close(step.slot) : slots.moveUp(step.slot);
    EXPECT_EQ(done, step.done) << step.action << " " << step.slot;
    EXPECT_EQ(Order(), step.order) << step.action << " " << step.slot;
  }
  EXPECT_EQ(slots.openCount(), 1);
  EXPECT_EQ(slots.firstFree(), &windows[0]);
  EXPECT_EQ(slots.slotOf(&windows[2]), 2);
  EXPECT_EQ(slots.openAt(0), &windows[3]);
  EXPECT_EQ(slots.slotOf(nullptr), -1);
}

}  // namespace
}  // namespace zil::ui
