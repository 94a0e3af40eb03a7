// Offset editing through the spin fields and the nudge keys, and the frame steps of
// Prev and Next.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <functional>

#include "ui/main_window/offset_editor.h"
#include "ui/support/window_test_support.h"
#include "ui/widgets/spin_field.h"

namespace zil::ui::test {
namespace {

// Fixture with one open window holding a single 8 x 4 entry whose offsets are (5, -3). Marking it
// saved and then selecting it lets each test check whether showing or writing offsets changes the
// saved flag.
class Offsets : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window = OpenNew();  // the selector goes to 0
    window->document().appendEntries(Entries(SolidEntry(8, 4, 1, 5, -3)));
    window->document().setSaved(true);
    // Selecting index 0 makes that entry the edited image, so SpinPX and SpinPY already read 5 and
    // -3 when a test body starts.
    window->selectIndex(0);
  }
  LibraryWindow* window = nullptr;
};

TEST_F(Offsets, ShowingOffsetsKeepsTheSavedFlagAndTypingWritesTheEntry) {
  EXPECT_EQ(Find<SpinField>(main.get(), "SpinPX")->Value(), 5);
  EXPECT_EQ(Find<SpinField>(main.get(), "SpinPY")->Value(), -3);
  EXPECT_TRUE(window->document().isSaved());

  Find<SpinField>(main.get(), "SpinPX")->SetText("6");
  EXPECT_EQ(window->document().library().At(0).PX, 6);
  EXPECT_FALSE(window->document().isSaved());
  // Typed back to the saved value, the merged step changes nothing and goes.
  Find<SpinField>(main.get(), "SpinPX")->SetText("5");
  EXPECT_EQ(window->document().library().At(0).PX, 5);
  // Typing "5" merges with the earlier "6" into one step that ends at the saved value. The
  // document therefore counts as saved again and has nothing to undo.
  EXPECT_TRUE(window->document().isSaved());
  EXPECT_FALSE(window->document().canUndo());

  Find<SpinField>(main.get(), "SpinPY")->SetText("-");  // a lone minus reads as 0 until the digits follow
  EXPECT_EQ(window->document().library().At(0).PY, 0);
  Find<SpinField>(main.get(), "SpinPY")->SetText("70000");  // stored as its low 16 bits
  // 70000 keeps its low 16 bits, 0x1170, so PY reads 70000 - 65536 = 4464.
  EXPECT_EQ(window->document().library().At(0).PY, 70000 - 65536);
}

// An offset field shows every value an offset can hold whole, from its designed place,
// without reaching the next label.
TEST_F(Offsets, OffsetFieldsShowTheWidestValueWhole) {
  // The window is shown so that positions, text margins and font metrics come from the laid-out
  // form.
  main->show();
  const struct {
    const char* field;
    QPoint place;
    const char* nextLabel;
  } cases[] = {{"SpinPX", {21, 9}, "Label2"}, {"SpinPY", {86, 9}, "Label3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    SpinField* field = Find<SpinField>(main.get(), c.field);
    // -32768 is the lowest 16-bit value, and with its minus sign it is the widest text an offset
    // field must fit.
    field->SetValue(-32768);
    EXPECT_EQ(field->pos(), c.place);
    // The field's right edge may not run past the left edge of the label that follows it.
    EXPECT_LE(field->geometry().right(), Find<QLabel>(main.get(), c.nextLabel)->x());
    const QLineEdit* edit = field->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    const QMargins margins = edit->textMargins();
    // The text box keeps two pixels of its own at each side and one after the text.
    const int room = edit->contentsRect().width() - margins.left() - margins.right() - 4;
    // The +1 keeps the pixel after the text. The streamed room value shows the actual space when
    // the check fails.
    EXPECT_GE(room, edit->fontMetrics().horizontalAdvance(field->Text()) + 1) << room;
  }
}

// Two ways of having no edited image: the selector at -1, and a selected window whose current cell
// is empty. Neither write may reach entry 0 or clear the saved flag.
TEST_F(Offsets, NothingIsWrittenWithoutAnEditedImage) {
  Find<SpinField>(main.get(), "SpinFIndex")->SetValue(-1);
  Find<SpinField>(main.get(), "SpinPX")->SetText("9");
  window->selectIndex(3);  // an empty cell
  // With the selector back on 0 the window is found again, but its current cell 3 holds no entry,
  // so "11" is dropped as well.
  Find<SpinField>(main.get(), "SpinFIndex")->SetValue(0);
  Find<SpinField>(main.get(), "SpinPX")->SetText("11");
  EXPECT_EQ(window->document().library().At(0).PX, 5);
  EXPECT_TRUE(window->document().isSaved());
}

// Each case reads the offsets it starts from and checks only its own step, so the cases build on
// one entry without depending on each other. Only Ctrl changes the step size; Shift and Alt leave
// it at 1.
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
  for (const auto& c : cases) {
    const int px = window->document().library().At(0).PX, py = window->document().library().At(0).PY;
    EXPECT_TRUE(main->offsets().nudgeByKey(c.key, c.modifiers));
    EXPECT_EQ(window->document().library().At(0).PX, px + c.dx) << c.key;
    EXPECT_EQ(window->document().library().At(0).PY, py + c.dy) << c.key;
  }
  // A key with no nudge meaning returns false, so it is left for other handlers.
  EXPECT_FALSE(main->offsets().nudgeByKey(Qt::Key_A, Qt::NoModifier));
}

// A block key writes both fields. The Changed signals record the order of the writes, and PY must
// come first.
TEST_F(Offsets, BlockKeysChangePYBeforePX) {
  QStringList order;
  QObject::connect(Find<SpinField>(main.get(), "SpinPX"), &SpinField::Changed, [&] { order << "PX"; });
  QObject::connect(Find<SpinField>(main.get(), "SpinPY"), &SpinField::Changed, [&] { order << "PY"; });
  main->offsets().nudgeByKey(Qt::Key_PageDown, Qt::NoModifier);
  EXPECT_EQ(order, (QStringList{"PY", "PX"}));
}

// An Up key sent straight to the focused frame-index selector is taken as a nudge. The selector
// stays at 0, PY goes from -3 to -4, and the event is accepted so it goes no further.
TEST_F(Offsets, KeysReachTheMainWindowBeforeTheFocusedSelector) {
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(Find<SpinField>(main.get(), "SpinFIndex"), &up);
  EXPECT_EQ(Find<SpinField>(main.get(), "SpinFIndex")->Value(), 0);
  EXPECT_EQ(window->document().library().At(0).PY, -4);
  EXPECT_TRUE(up.isAccepted());

  QKeyEvent digit(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, "1");
  QApplication::sendEvent(Find<QLineEdit>(main.get(), "EdtFrmCount"), &digit);
  // A digit has no nudge meaning, so it reaches the frame-count edit and its text grows to two
  // characters.
  EXPECT_EQ(Find<QLineEdit>(main.get(), "EdtFrmCount")->text().size(), 2);  // other keys pass on
}

// After Delete, Cut or Paste the fields show the image they now edit, so the next
// nudge moves that image from its own place.
TEST_F(Offsets, FieldsFollowTheEditedImageAfterEveryChange) {
  // The second entry, at (20, 30), is what index 0 holds after Delete or Cut removes the entry in
  // front of it.
  window->document().appendEntries(Entries(SolidEntry(8, 4, 1, 20, 30)));
  window->selectIndex(0);
  ASSERT_EQ(main->windowAt(0), window);
  SpinField* px = Find<SpinField>(main.get(), "SpinPX");
  SpinField* py = Find<SpinField>(main.get(), "SpinPY");
  const struct {
    const char* command;
    std::function<void()> run;
    int px, py;
  } cases[] = {
      {"delete", [&] { window->deleteImages(); }, 20, 30},
      {"paste", [&] { window->pasteImages(); }, 5, -3},
      {"cut", [&] { window->cutImages(); }, 20, 30},
  };
  window->copyImages();  // image 0 (5, -3) for the paste
  for (const auto& c : cases) {
    window->selectIndex(0);
    c.run();
    EXPECT_EQ(px->Value(), c.px) << c.command;
    EXPECT_EQ(py->Value(), c.py) << c.command;
    // Nudging moves the window's current entry by +1 in PX. This shows that the editor now targets
    // the image the fields display, not the one it had before the command.
    main->offsets().nudgeByKey(Qt::Key_Right, Qt::NoModifier);
    EXPECT_EQ(window->currentEntry()->PX, c.px + 1) << c.command;
    EXPECT_EQ(window->currentEntry()->PY, c.py) << c.command;
    // The nudged entry is put back to the case's offsets, so the next case starts from the values
    // its expectations assume.
    window->document().setOffsets(0, c.px, c.py);
  }
}

// A grid of 5 columns and 3 rows (15 cells) holding 12 images.
class FrameSteps : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window = OpenNew();
    Find<SpinField>(window, "SpinWidth")->SetValue(80);  // (411 - 3) div 81 = 5 columns
    // Twelve entries fill cells 0 to 11. Cells 12 to 14 are in the grid but hold no image.
    FillLibrary(*window, 12);
  }
  // This is the grid's selected cell. It can differ from frameRange().current() when the range
  // runs past the grid.
  int Selected(const LibraryWindow* w) const { return w->currentIndex(); }
  LibraryWindow* window = nullptr;
};

TEST_F(FrameSteps, NextWalksTheRangeAndWrapsToTheFirstIndex) {
  ASSERT_EQ(Find<ImageGrid>(window, "ImgGrid")->ColCount(), 5);
  // The expectations read FrameRange as first, current, last. With current at the end of 3..7,
  // Next wraps to 3, which is row 0, column 3 of the five-column grid.
  window->setFrameRange(FrameRange(3, 7, 7));
  window->selectIndex(7);
  main->stepForward();
  EXPECT_EQ(window->frameRange().current(), 3);
  EXPECT_EQ(Find<ImageGrid>(window, "ImgGrid")->Row(), 0);
  EXPECT_EQ(Find<ImageGrid>(window, "ImgGrid")->Col(), 3);
  main->stepForward();
  EXPECT_EQ(Selected(window), 4);
  EXPECT_EQ(window->frameRange().current(), 4);
}

TEST_F(FrameSteps, PrevAtCellZeroStaysThenWrapsToTheLastIndex) {
  // From cell 0, Prev wraps the range to its last index, 4, and the selection follows it.
  window->setFrameRange(FrameRange(0, 0, 4));
  window->selectIndex(0);
  main->stepBack();
  EXPECT_EQ(window->frameRange().current(), 4);
  EXPECT_EQ(Selected(window), 4);
  main->stepBack();
  EXPECT_EQ(Selected(window), 3);
  EXPECT_EQ(window->frameRange().current(), 3);
  // Back over a row start: the row first, then the last column.
  window->selectIndex(5);
  window->setFrameRange(FrameRange(0, 2, 4));
  main->stepBack();
  // The selection steps back from its own cell 5, not from the range's current 2. It lands on row
  // 0, column 4.
  EXPECT_EQ(Selected(window), 4);
}

TEST_F(FrameSteps, NextStopsAtTheGridsLastCell) {
  window->setFrameRange(FrameRange(0, 14, 100));
  window->selectIndex(14);
  main->stepForward();
  EXPECT_EQ(Selected(window), 14);
  // The range moves on to 15, but the grid has only cells 0 to 14, so the selection stays on 14.
  EXPECT_EQ(window->frameRange().current(), 15);
}

// A wrap target past the grid's last cell selects the last cell.
TEST_F(FrameSteps, AWrapTargetBeyondTheGridGoesToTheLastCell) {
  window->setFrameRange(FrameRange(0, 0, 100));
  window->selectIndex(0);
  main->stepBack();
  EXPECT_EQ(window->frameRange().current(), 100);
  EXPECT_EQ(Selected(window), 14);
  // The wrap to 100 selects the last cell, and the grid's row stays inside its row count.
  EXPECT_LT(Find<ImageGrid>(window, "ImgGrid")->Row(), Find<ImageGrid>(window, "ImgGrid")->RowCount());

  window->setFrameRange(FrameRange(40, 2, 2));
  main->stepForward();
  EXPECT_EQ(window->frameRange().current(), 40);
  // Current 2 is also the last index, so Next wraps to the first index, 40. That is beyond the
  // grid as well, so the selection goes to cell 14 again.
  EXPECT_EQ(Selected(window), 14);
}

TEST_F(FrameSteps, OnePressStepsEveryOpenWindowAndAnEmptyFrameCountNone) {
  LibraryWindow* other = OpenNew();
  FillLibrary(*other, 3);
  other->setFrameRange(FrameRange(0, 1, 1));
  other->selectIndex(1);
  window->setFrameRange(FrameRange(0, 2, 9));
  window->selectIndex(2);
  main->stepForward();
  EXPECT_EQ(Selected(window), 3);
  // One press moves each open window within its own range: window goes from 2 to 3 inside 0 to 9,
  // and other wraps from 1 back to 0.
  EXPECT_EQ(Selected(other), 0);

  Find<QLineEdit>(main.get(), "EdtFrmCount")->setText("");
  main->stepForward();
  main->stepBack();
  EXPECT_EQ(Selected(window), 3);
  // With an empty frame count, neither Next nor Prev moves the selection or the range.
  EXPECT_EQ(window->frameRange().current(), 3);
}

}  // namespace
}  // namespace zil::ui::test
