// Offset editing through the spin fields and the nudge keys, and the frame steps of
// Prev and Next.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "ui/spin_field.h"
#include "window_test_support.h"

namespace zil::ui::test {
namespace {

class Offsets : public WindowTest {
 protected:
  // OpenNew puts the selector on this window, so the main window's offset fields follow it. The
  // one entry has offsets 5 and -3, and it is selected as cell 0.
  void SetUp() override {
    WindowTest::SetUp();
    window = OpenNew();  // the selector goes to 0
    window->Library.Append(MakeEntry(8, 4, 1, 5, -3));
    window->UpdateGridSize();
    window->SelectIndex(0);
  }
  LibraryWindow* window = nullptr;
};

// Loading the offsets into the fields leaves Saved alone. Any typing writes the entry and clears
// Saved, even when the value is typed back to what it was.
TEST_F(Offsets, ShowingOffsetsKeepsTheSavedFlagAndTypingWritesTheEntry) {
  EXPECT_EQ(main->SpinPX->Value(), 5);
  EXPECT_EQ(main->SpinPY->Value(), -3);
  EXPECT_TRUE(window->Library.Saved);

  main->SpinPX->SetText("6");
  EXPECT_EQ(window->Library.At(0).PX, 6);
  EXPECT_FALSE(window->Library.Saved);
  main->SpinPX->SetText("5");
  EXPECT_EQ(window->Library.At(0).PX, 5);
  EXPECT_FALSE(window->Library.Saved);

  main->SpinPY->SetText("-");  // a lone minus reads as 0 until the digits follow
  EXPECT_EQ(window->Library.At(0).PY, 0);
  // 70000 does not fit in 16 bits, so the entry keeps 70000 - 65536 = 4464.
  main->SpinPY->SetText("70000");  // stored as its low 16 bits
  EXPECT_EQ(window->Library.At(0).PY, 70000 - 65536);
}

// A selector of -1 means no window is edited, and cell 3 holds no image. Neither write reaches
// entry 0, which keeps PX 5 and stays saved.
TEST_F(Offsets, NothingIsWrittenWithoutAnEditedImage) {
  main->SpinFIndex->SetValue(-1);
  main->SpinPX->SetText("9");
  window->SelectIndex(3);  // an empty cell
  main->SpinFIndex->SetValue(0);
  main->SpinPX->SetText("11");
  EXPECT_EQ(window->Library.At(0).PX, 5);
  EXPECT_TRUE(window->Library.Saved);
}

// Ctrl makes a step 15 and any other modifier a step of 1. Home, End, PageUp and PageDown move on
// both axes at once.
TEST_F(Offsets, NudgeKeysMoveTheImageAndCtrlMovesFifteen) {
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    int dx, dy;
  } cases[] = {
      {Qt::Key_Right, Qt::ControlModifier, 15, 0},
      {Qt::Key_Right, Qt::ShiftModifier, 1, 0},
      {Qt::Key_Left, Qt::NoModifier, -1, 0},
      {Qt::Key_Up, Qt::NoModifier, 0, -1},
      {Qt::Key_Down, Qt::AltModifier, 0, 1},
      {Qt::Key_Home, Qt::NoModifier, -1, -1},
      {Qt::Key_End, Qt::NoModifier, -1, 1},
      {Qt::Key_PageUp, Qt::NoModifier, 1, -1},
      {Qt::Key_PageDown, Qt::ControlModifier, 15, 15},
  };
  // Each case starts from the offsets the previous case left, so only the difference is checked.
  // FormKeyDown returns true for a key it used and false for A, which it does not use.
  for (const auto& c : cases) {
    const int px = window->Library.At(0).PX, py = window->Library.At(0).PY;
    EXPECT_TRUE(main->FormKeyDown(c.key, c.modifiers));
    EXPECT_EQ(window->Library.At(0).PX, px + c.dx) << c.key;
    EXPECT_EQ(window->Library.At(0).PY, py + c.dy) << c.key;
  }
  EXPECT_FALSE(main->FormKeyDown(Qt::Key_A, Qt::NoModifier));
}

// The two Changed signals show the order of writes: PageDown sets PY first, then PX.
TEST_F(Offsets, BlockKeysChangePYBeforePX) {
  QStringList order;
  QObject::connect(main->SpinPX, &SpinField::Changed, [&] { order << "PX"; });
  QObject::connect(main->SpinPY, &SpinField::Changed, [&] { order << "PY"; });
  main->FormKeyDown(Qt::Key_PageDown, Qt::NoModifier);
  EXPECT_EQ(order, (QStringList{"PY", "PX"}));
}

// Up sent straight to the focused selector is taken by the main window as a nudge. PY goes from -3
// to -4, the selector stays on 0, and the event comes back accepted.
TEST_F(Offsets, KeysReachTheMainWindowBeforeTheFocusedSelector) {
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(main->SpinFIndex, &up);
  EXPECT_EQ(main->SpinFIndex->Value(), 0);
  EXPECT_EQ(window->Library.At(0).PY, -4);
  EXPECT_TRUE(up.isAccepted());

  // A digit is not a nudge key, so it reaches the frame-count box and is typed there.
  QKeyEvent digit(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, "1");
  QApplication::sendEvent(main->EdtFrmCount, &digit);
  EXPECT_EQ(main->EdtFrmCount->text().size(), 2);  // other keys pass on
}

// A grid of 5 columns and 3 rows (15 cells) holding 12 images.
class FrameSteps : public WindowTest {
 protected:
  // A cell width of 80 gives (411 - 3) div 81 = 5 columns. Twelve images in rows of five need 3
  // rows, 15 cells.
  void SetUp() override {
    WindowTest::SetUp();
    window = OpenNew();
    window->SpinWidth->SetValue(80);  // (411 - 3) div 81 = 5 columns
    FillLibrary(*window, 12);
  }
  int Selected(const LibraryWindow* w) const { return w->CurrentIndex(); }
  LibraryWindow* window = nullptr;
};

// From the LastIndex 7, Next wraps to the FirstIndex 3, which is row 0, column 3. The next press
// steps on to 4.
TEST_F(FrameSteps, NextWalksTheRangeAndWrapsToTheFirstIndex) {
  ASSERT_EQ(window->ImgGrid->ColCount(), 5);
  window->FirstIndex = 3;
  window->LastIndex = 7;
  window->SelectIndex(7);
  window->CurIndex = 7;
  main->BtnNextClick();
  EXPECT_EQ(window->CurIndex, 3);
  EXPECT_EQ(window->ImgGrid->Row(), 0);
  EXPECT_EQ(window->ImgGrid->Col(), 3);
  main->BtnNextClick();
  EXPECT_EQ(Selected(window), 4);
  EXPECT_EQ(window->CurIndex, 4);
}

// Prev at cell 0 with CurIndex 0 wraps to the LastIndex 4 and selects that cell. The next Prev
// steps back to 3.
TEST_F(FrameSteps, PrevAtCellZeroStaysThenWrapsToTheLastIndex) {
  window->FirstIndex = 0;
  window->LastIndex = 4;
  window->SelectIndex(0);
  window->CurIndex = 0;
  main->BtnPrevClick();
  EXPECT_EQ(window->CurIndex, 4);
  EXPECT_EQ(Selected(window), 4);
  main->BtnPrevClick();
  EXPECT_EQ(Selected(window), 3);
  EXPECT_EQ(window->CurIndex, 3);
  // Back over a row start: the row first, then the last column.
  window->SelectIndex(5);
  window->CurIndex = 2;
  main->BtnPrevClick();
  EXPECT_EQ(Selected(window), 4);
}

// Cell 14 is the last of the 15 cells. Next raises CurIndex to 15, but the selection cannot
// follow.
TEST_F(FrameSteps, NextStopsAtTheGridsLastCell) {
  window->FirstIndex = 0;
  window->LastIndex = 100;
  window->SelectIndex(14);
  window->CurIndex = 14;
  main->BtnNextClick();
  EXPECT_EQ(Selected(window), 14);
  EXPECT_EQ(window->CurIndex, 15);
}

// A wrap target past the grid's last cell selects the last cell.
TEST_F(FrameSteps, AWrapTargetBeyondTheGridGoesToTheLastCell) {
  window->FirstIndex = 0;
  window->LastIndex = 100;
  window->SelectIndex(0);
  window->CurIndex = 0;
  main->BtnPrevClick();
  EXPECT_EQ(window->CurIndex, 100);
  EXPECT_EQ(Selected(window), 14);
  EXPECT_LT(window->ImgGrid->Row(), window->ImgGrid->RowCount());

  // A FirstIndex above the LastIndex still wraps: Next from 2 goes to 40, which again selects cell
  // 14.
  window->FirstIndex = 40;
  window->LastIndex = 2;
  window->CurIndex = 2;
  main->BtnNextClick();
  EXPECT_EQ(window->CurIndex, 40);
  EXPECT_EQ(Selected(window), 14);
}

// One Next click steps every open window. This window moves from 2 to 3, and the other, at its
// LastIndex 1, wraps to its FirstIndex 0.
TEST_F(FrameSteps, OnePressStepsEveryOpenWindowAndAnEmptyFrameCountNone) {
  LibraryWindow* other = OpenNew();
  FillLibrary(*other, 3);
  other->FirstIndex = 0;
  other->LastIndex = 1;
  other->SelectIndex(1);
  other->CurIndex = 1;
  window->FirstIndex = 0;
  window->LastIndex = 9;
  window->SelectIndex(2);
  window->CurIndex = 2;
  main->BtnNextClick();
  EXPECT_EQ(Selected(window), 3);
  EXPECT_EQ(Selected(other), 0);

  // With the frame-count box empty, neither button moves any window.
  main->EdtFrmCount->setText("");
  main->BtnNextClick();
  main->BtnPrevClick();
  EXPECT_EQ(Selected(window), 3);
  EXPECT_EQ(window->CurIndex, 3);
}

}  // namespace
}  // namespace zil::ui::test
