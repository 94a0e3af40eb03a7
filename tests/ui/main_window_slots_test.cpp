// Slots, the Edit selector, New and Open, and the close questions of both windows.
#include <QFile>
#include <QLabel>

#include "core/library_file.h"
#include "ui/spin_field.h"
#include "window_test_support.h"

namespace zil::ui::test {
namespace {

using MainWindowSlots = WindowTest;

// Opens `count` new windows and returns them in slot order.
std::vector<LibraryWindow*> OpenWindows(MainWindow& main, int count) {
  std::vector<LibraryWindow*> windows;
  for (int i = 0; i < count; ++i) {
    main.BtnNewClick();
    windows.push_back(main.ListSlots[i]);
  }
  return windows;
}

// Eight list windows exist from the start, all hidden, and the selector reads -1 until a window
// opens.
TEST_F(MainWindowSlots, StartsWithEightHiddenWindowsAndNewFillsSlotZero) {
  for (LibraryWindow* window : main->ListSlots) EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(main->SpinFIndex->Value(), -1);
  EXPECT_EQ(main->windowTitle(), "Zorvek Image Library Editor");

  // The first New takes slot 0. The caption joins "New" and the slot number with a dash, Label1
  // shows the slot number alone, and the selector moves from -1 to 0.
  LibraryWindow* window = OpenNew();
  EXPECT_EQ(window, main->ListSlots[0]);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "New-0");
  EXPECT_EQ(window->Label1->text(), "0");
  EXPECT_EQ(main->SpinFIndex->Value(), 0);
  EXPECT_EQ(window->SpinTransparent->Value(), 252);
  EXPECT_TRUE(window->Library.Saved);
  // Showing sets the last index to the column count itself.
  EXPECT_EQ(window->ImgGrid->ColCount(), 8);
  EXPECT_EQ(window->LastIndex, 8);
  EXPECT_EQ(window->LblLastIndex->text(), "8");

  // A second New fills slot 1 but leaves the selector on 0, so only a -1 selector is moved by New.
  OpenNew();
  EXPECT_EQ(main->ListSlots[1]->windowTitle(), "New-1");
  EXPECT_EQ(main->SpinFIndex->Value(), 0);
}

// With all eight slots taken, New opens nothing and only lifts a -1 selector to 0.
TEST_F(MainWindowSlots, NewWithAllSlotsTakenOnlyAppliesTheSelectorRule) {
  OpenWindows(*main, kSlotCount);
  main->SpinFIndex->SetValue(-1);
  main->BtnNewClick();
  EXPECT_EQ(main->SpinFIndex->Value(), 0);
  EXPECT_EQ(main->FindFreeWindow(), nullptr);
}

// Closing slot 1 of three moves window 2 down to slot 1 and relabels it "1". The selector stays on
// 1, so the PX field now shows window 2's selected entry, PX 2. The closed window drops into slot
// 2. Its library is saved, so no question is asked.
TEST_F(MainWindowSlots, ClosingAMiddleWindowPacksTheSlotsAndShowsTheNewOffsets) {
  auto windows = OpenWindows(*main, 3);
  FillLibrary(*windows[2], 3);
  windows[2]->SelectIndex(2);  // PX 2
  main->SpinFIndex->SetValue(1);

  windows[1]->close();
  EXPECT_FALSE(windows[1]->isVisible());
  EXPECT_EQ(main->ListSlots[1], windows[2]);
  EXPECT_EQ(windows[2]->Label1->text(), "1");
  EXPECT_EQ(main->SpinPX->Value(), 2);
  EXPECT_EQ(main->SpinFIndex->Value(), 1);
  EXPECT_EQ(main->ListSlots[2], windows[1]);
  EXPECT_TRUE(dialogs.Questions.isEmpty());

  // The next New reuses the closed window, now in slot 2, and captions it with its new slot
  // number.
  main->BtnNewClick();
  EXPECT_EQ(main->ListSlots[2], windows[1]);
  EXPECT_EQ(windows[1]->windowTitle(), "New-2");
}

// Each round calls SetUp again to start over, then opens k+1 windows and closes the highest one
// with the selector on it. The selector drops to k-1, so for k = 0 it goes back to -1.
TEST_F(MainWindowSlots, ClosingTheHighestOpenSlotWithTheSelectorOnItStepsTheSelectorDown) {
  for (int k = 0; k < kSlotCount; ++k) {
    SCOPED_TRACE(k);
    SetUp();
    OpenWindows(*main, k + 1);
    main->SpinFIndex->SetValue(k);
    main->ListSlots[k]->close();
    EXPECT_EQ(main->SpinFIndex->Value(), k - 1);
    EXPECT_FALSE(main->ListSlots[k]->isVisible());
  }
}

// Closing slot 0 with the selector on 2 moves windows 1 to 3 down one slot. The selector keeps the
// number 2, which now names window 3, and the closed window lands in slot 3.
TEST_F(MainWindowSlots, ASelectorAboveTheClosedSlotKeepsItsNumber) {
  auto windows = OpenWindows(*main, 4);
  main->SpinFIndex->SetValue(2);
  windows[0]->close();
  EXPECT_EQ(main->SpinFIndex->Value(), 2);
  EXPECT_EQ(main->ListSlots[2], windows[3]);
  EXPECT_EQ(main->ListSlots[3], windows[0]);
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(main->ListSlots[slot]->Label1->text(), QString::number(slot));
}

// Double-clicking Label1 moves a window up one slot. Slot 0 has nothing above it, so it stays put.
TEST_F(MainWindowSlots, MoveSlotUpSwapsWithThePreviousSlotExceptForSlotZero) {
  auto windows = OpenWindows(*main, 4);
  windows[0]->Label1DblClick();
  EXPECT_EQ(main->ListSlots[0], windows[0]);

  FillLibrary(*windows[3], 2);
  windows[3]->SelectIndex(1);  // PX 1
  main->SpinFIndex->SetValue(2);
  // Window 3 swaps with window 2. The selector stays on 2, which now holds window 3, so PX shows
  // its selected entry, 1.
  windows[3]->Label1DblClick();
  EXPECT_EQ(main->ListSlots[2], windows[3]);
  EXPECT_EQ(main->ListSlots[3], windows[2]);
  EXPECT_EQ(windows[3]->Label1->text(), "2");
  EXPECT_EQ(windows[2]->Label1->text(), "3");
  EXPECT_EQ(windows[3]->windowTitle(), "New-3");  // the caption keeps its number
  EXPECT_EQ(main->SpinPX->Value(), 1);
  EXPECT_EQ(main->SpinFIndex->Value(), 2);
}

TEST_F(MainWindowSlots, MainWindowAsksOnceOnlyWhenALibraryIsUnsaved) {
  auto windows = OpenWindows(*main, 2);
  // With every library saved, the main window may close without asking anything.
  EXPECT_TRUE(main->FormCloseQuery());
  EXPECT_TRUE(dialogs.Questions.isEmpty());

  FillLibrary(*windows[0], 2);
  windows[0]->Library.Saved = false;
  windows[1]->Library.Saved = false;
  // Two unsaved libraries still give one question. Answering no keeps the main window open and
  // leaves every list window and its images as they were.
  dialogs.Answers = {false};
  main->show();
  EXPECT_FALSE(main->close());
  ASSERT_EQ(dialogs.Questions.size(), 1);
  EXPECT_EQ(
      dialogs.Questions[0],
      QString::fromUtf8("저장하지 않은 Image Library가 있습니다.닫으시겠습니까?\n\r(닫으실 경우 저장되지 않습니다.)"));
  EXPECT_TRUE(windows[0]->isVisible());
  EXPECT_EQ(windows[0]->Library.Count(), 2);

  // After a yes the list windows close without asking again, so only one more question is added,
  // two in all.
  dialogs.Answers = {true};
  EXPECT_TRUE(main->close());
  EXPECT_FALSE(windows[0]->isVisible());
  EXPECT_EQ(dialogs.Questions.size(), 2);  // no question of the list windows
}

// A saved library closes without a question, and closing still empties it.
TEST_F(MainWindowSlots, ListWindowAsksOnlyWhenUnsavedAndNoDiscards) {
  LibraryWindow* window = OpenNew();
  FillLibrary(*window, 3);
  window->close();
  EXPECT_TRUE(dialogs.Questions.isEmpty());
  EXPECT_EQ(window->Library.Count(), 0);

  window = OpenNew();
  FillLibrary(*window, 3);
  window->Library.Saved = false;
  // An unsaved library asks once. The answer no discards the changes: the window hides, its
  // library is emptied, and Saved is set back to true.
  dialogs.Answers = {false};
  window->close();
  EXPECT_EQ(dialogs.Questions, QStringList{QString::fromUtf8("변경된 내용을 저장하시겠습니까?")});
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->Library.Count(), 0);
  EXPECT_TRUE(window->Library.Saved);
}

// Yes followed by a cancelled or failed save keeps the window open with its images.
TEST_F(MainWindowSlots, YesWithoutASuccessfulSaveKeepsTheWindowOpen) {
  TempDir dir;
  LibraryWindow* window = OpenNew();
  FillLibrary(*window, 3);
  window->Library.Saved = false;

  // An empty path from the save dialog means the save was cancelled, so the close is called off.
  dialogs.Answers = {true};
  dialogs.SaveAnswers = {QString()};  // cancelled
  window->close();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->Library.Count(), 3);

  // A path inside a folder that does not exist makes the save fail. The result is one error that
  // names the path, and the window stays open with its three images.
  dialogs.Answers = {true};
  dialogs.SaveAnswers = {dir.File("missing/folder/a.zil")};
  window->close();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->Library.Count(), 3);
  ASSERT_EQ(dialogs.Errors.size(), 1);
  EXPECT_TRUE(dialogs.Errors[0].contains(dir.File("missing/folder/a.zil")));

  // Only a save that succeeds lets the close go ahead and leaves the file on disk.
  dialogs.Answers = {true};
  dialogs.SaveAnswers = {dir.File("a.zil")};
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(QFile::exists(dir.File("a.zil")));
}

// A refused file gives the slot back and says why; a good one opens under its path.
TEST_F(MainWindowSlots, OpenShowsALibraryOrGivesTheSlotBackWithAnError) {
  // A file that does not hold a library is refused. The error starts with its path and ": ", no
  // window becomes visible, and the selector stays on -1, so the slot taken for it is given back.
  TempDir dir;
  const QString bad = dir.Write("bad.zil", "not a library at all");

  dialogs.OpenAnswers = {QStringList{bad}};
  main->BtnOpenClick();
  ASSERT_EQ(dialogs.Errors.size(), 1);
  EXPECT_TRUE(dialogs.Errors[0].startsWith(bad + ": ")) << dialogs.Errors[0].toStdString();
  for (LibraryWindow* window : main->ListSlots) EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(main->SpinFIndex->Value(), -1);

  // A library written by SaveLibrary opens in slot 0, captioned with its path and "-0", and starts
  // saved.
  ImageLibrary library;
  library.Append(MakeEntry(8, 4));
  library.Append(MakeEntry(12, 2));
  const QString good = dir.File("good.zil");
  ASSERT_NO_THROW(SaveLibrary(good.toStdString(), library));
  dialogs.OpenAnswers = {QStringList{good}};
  main->BtnOpenClick();
  LibraryWindow* window = main->ListSlots[0];
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), good + "-0");
  EXPECT_EQ(window->Library.Count(), 2);
  EXPECT_TRUE(window->Library.Saved);
  EXPECT_EQ(main->SpinFIndex->Value(), 0);
  EXPECT_EQ(dialogs.FileRequests.back().Filter, "ZIL (Zorvek Image Library)|*.ZIL|All Files|*.*");

  // A cancelled open dialog only applies the selector rule: -1 becomes 0, and slot 1 stays hidden.
  dialogs.OpenAnswers = {};  // cancelled: only the selector rule
  main->SpinFIndex->SetValue(-1);
  main->BtnOpenClick();
  EXPECT_EQ(main->SpinFIndex->Value(), 0);
  EXPECT_FALSE(main->ListSlots[1]->isVisible());
}

}  // namespace
}  // namespace zil::ui::test
