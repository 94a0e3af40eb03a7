// Slots, the Edit selector, New and Open, and the close questions of both windows.
#include <QFile>
#include <QLabel>

#include "core/formats/library/library_file.h"
#include "ui/support/window_test_support.h"
#include "ui/widgets/spin_field.h"

namespace zil::ui::test {
namespace {

using MainWindowSlots = WindowTest;

// Opens `count` new windows and returns them in slot order.
std::vector<LibraryWindow*> OpenWindows(MainWindow& main, int count) {
  // Relies on newLibrary filling the lowest free slot, so on a fresh main window the i-th call
  // lands in slot i.
  std::vector<LibraryWindow*> windows;
  for (int i = 0; i < count; ++i) {
    main.newLibrary();
    windows.push_back(main.windowAt(i));
  }
  return windows;
}

TEST_F(MainWindowSlots, StartsWithEightHiddenWindowsAndNewFillsSlotZero) {
  // All eight list windows exist from the start but are hidden, and the Edit selector is -1 while
  // none is open.
  for (int slot = 0; slot < kSlotCount; ++slot) EXPECT_FALSE(main->windowAt(slot)->isVisible());
  EXPECT_EQ(Find<SpinField>(main.get(), "SpinFIndex")->Value(), -1);
  EXPECT_EQ(main->windowTitle(), "Zorvek Image Library Editor");

  // The first new window takes slot 0: it is captioned "New-0", its slot label reads 0, the
  // selector moves to 0 and the library starts saved with transparent colour 252.
  LibraryWindow* window = OpenNew();
  EXPECT_EQ(window, main->windowAt(0));
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "New-0");
  EXPECT_EQ(Find<QLabel>(window, "Label1")->text(), "0");
  EXPECT_EQ(Find<SpinField>(main.get(), "SpinFIndex")->Value(), 0);
  EXPECT_EQ(Find<SpinField>(window, "SpinTransparent")->Value(), 252);
  EXPECT_TRUE(window->document().isSaved());
  // Showing sets the last index to the column count itself.
  EXPECT_EQ(Find<ImageGrid>(window, "ImgGrid")->ColCount(), 8);
  EXPECT_EQ(window->frameRange().last(), 8);
  EXPECT_EQ(Find<QLabel>(window, "LblLastIndex")->text(), "8");

  // The second window takes slot 1, while the selector stays on 0.
  OpenNew();
  EXPECT_EQ(main->windowAt(1)->windowTitle(), "New-1");
  EXPECT_EQ(Find<SpinField>(main.get(), "SpinFIndex")->Value(), 0);
}

TEST_F(MainWindowSlots, NewWithAllSlotsTakenOnlyAppliesTheSelectorRule) {
  // With every slot taken, newLibrary opens nothing, yet it still lifts the selector from -1 to 0.
  OpenWindows(*main, kSlotCount);
  Find<SpinField>(main.get(), "SpinFIndex")->SetValue(-1);
  main->newLibrary();
  EXPECT_EQ(Find<SpinField>(main.get(), "SpinFIndex")->Value(), 0);
  EXPECT_EQ(main->firstFreeWindow(), nullptr);
}

TEST_F(MainWindowSlots, ClosingAMiddleWindowPacksTheSlotsAndShowsTheNewOffsets) {
  auto windows = OpenWindows(*main, 3);
  FillLibrary(*windows[2], 3);
  windows[2]->selectIndex(2);  // PX 2
  Find<SpinField>(main.get(), "SpinFIndex")->SetValue(1);

  // Closing slot 1 packs the open windows down: windows[2] moves to slot 1 and is relabelled, and
  // the closed window goes to the first slot after them. The selector keeps 1, so it now names
  // windows[2], and SpinPX shows that window's current PX, 2. An unchanged library closes without
  // a question.
  windows[1]->close();
  EXPECT_FALSE(windows[1]->isVisible());
  EXPECT_EQ(main->windowAt(1), windows[2]);
  EXPECT_EQ(Find<QLabel>(windows[2], "Label1")->text(), "1");
  EXPECT_EQ(Find<SpinField>(main.get(), "SpinPX")->Value(), 2);
  EXPECT_EQ(Find<SpinField>(main.get(), "SpinFIndex")->Value(), 1);
  EXPECT_EQ(main->windowAt(2), windows[1]);
  EXPECT_TRUE(dialogs.Questions.isEmpty());

  // The next new library reuses the packed-away window in slot 2, and its caption takes that slot
  // number.
  main->newLibrary();
  EXPECT_EQ(main->windowAt(2), windows[1]);
  EXPECT_EQ(windows[1]->windowTitle(), "New-2");
}

TEST_F(MainWindowSlots, ClosingTheHighestOpenSlotWithTheSelectorOnItStepsTheSelectorDown) {
  for (int k = 0; k < kSlotCount; ++k) {
    SCOPED_TRACE(k);
    // SetUp runs again for each k, so every pass starts from a fresh main window. With k + 1
    // windows open and the selector on the top one, closing that window moves the selector to k -
    // 1; for k = 0 it returns to -1.
    SetUp();
    OpenWindows(*main, k + 1);
    Find<SpinField>(main.get(), "SpinFIndex")->SetValue(k);
    main->windowAt(k)->close();
    EXPECT_EQ(Find<SpinField>(main.get(), "SpinFIndex")->Value(), k - 1);
    EXPECT_FALSE(main->windowAt(k)->isVisible());
  }
}

TEST_F(MainWindowSlots, ASelectorAboveTheClosedSlotKeepsItsNumber) {
  // The selector keeps 2 after slot 0 closes, so it now names windows[3]; the closed window goes
  // to slot 3 and slots 0..2 are relabelled.
  auto windows = OpenWindows(*main, 4);
  Find<SpinField>(main.get(), "SpinFIndex")->SetValue(2);
  windows[0]->close();
  EXPECT_EQ(Find<SpinField>(main.get(), "SpinFIndex")->Value(), 2);
  EXPECT_EQ(main->windowAt(2), windows[3]);
  EXPECT_EQ(main->windowAt(3), windows[0]);
  for (int slot = 0; slot < 3; ++slot)
    EXPECT_EQ(Find<QLabel>(main->windowAt(slot), "Label1")->text(), QString::number(slot));
}

TEST_F(MainWindowSlots, MoveSlotUpSwapsWithThePreviousSlotExceptForSlotZero) {
  auto windows = OpenWindows(*main, 4);
  // A double-click on the slot label swaps the window with the one in the slot before it; in slot
  // 0 it does nothing.
  DoubleClick(Find<QLabel>(windows[0], "Label1"));
  EXPECT_EQ(main->windowAt(0), windows[0]);

  FillLibrary(*windows[3], 2);
  windows[3]->selectIndex(1);  // PX 1
  Find<SpinField>(main.get(), "SpinFIndex")->SetValue(2);
  // windows[3] and windows[2] trade slots and labels, while the caption keeps its number. The
  // selector stays at 2, so SpinPX now shows windows[3]'s current PX, 1.
  DoubleClick(Find<QLabel>(windows[3], "Label1"));
  EXPECT_EQ(main->windowAt(2), windows[3]);
  EXPECT_EQ(main->windowAt(3), windows[2]);
  EXPECT_EQ(Find<QLabel>(windows[3], "Label1")->text(), "2");
  EXPECT_EQ(Find<QLabel>(windows[2], "Label1")->text(), "3");
  EXPECT_EQ(windows[3]->windowTitle(), "New-3");  // the caption keeps its number
  EXPECT_EQ(Find<SpinField>(main.get(), "SpinPX")->Value(), 1);
  EXPECT_EQ(Find<SpinField>(main.get(), "SpinFIndex")->Value(), 2);
}

TEST_F(MainWindowSlots, MainWindowAsksOnceOnlyWhenALibraryIsUnsaved) {
  auto windows = OpenWindows(*main, 2);
  // Nothing is changed, so closing is allowed without a question.
  EXPECT_TRUE(main->mayClose());
  EXPECT_TRUE(dialogs.Questions.isEmpty());

  FillLibrary(*windows[0], 2);
  windows[0]->document().markChanged();
  windows[1]->document().markChanged();
  // Two changed libraries still give only one question; answering No makes close() return false
  // and leaves every window and its images in place.
  dialogs.Answers = {false};
  main->show();
  EXPECT_FALSE(main->close());
  ASSERT_EQ(dialogs.Questions.size(), 1);
  EXPECT_EQ(
      dialogs.Questions[0],
      QString::fromUtf8("저장하지 않은 Image Library가 있습니다.닫으시겠습니까?\n\r(닫으실 경우 저장되지 않습니다.)"));
  // Return answers No: it never discards the unsaved libraries.
  EXPECT_EQ(dialogs.QuestionDefaults, std::vector<DefaultButton>{DefaultButton::No});
  EXPECT_TRUE(windows[0]->isVisible());
  EXPECT_EQ(windows[0]->document().count(), 2);

  // Yes closes everything; the question count of 2 shows the list windows asked nothing of their
  // own while the main window closed.
  dialogs.Answers = {true};
  EXPECT_TRUE(main->close());
  EXPECT_FALSE(windows[0]->isVisible());
  EXPECT_EQ(dialogs.Questions.size(), 2);  // no question of the list windows
}

TEST_F(MainWindowSlots, ListWindowAsksOnlyWhenUnsavedAndNoDiscards) {
  LibraryWindow* window = OpenNew();
  // An unchanged library closes silently and its document is emptied.
  FillLibrary(*window, 3);
  window->close();
  EXPECT_TRUE(dialogs.Questions.isEmpty());
  EXPECT_EQ(window->document().count(), 0);

  window = OpenNew();
  FillLibrary(*window, 3);
  window->document().markChanged();
  // A changed library asks whether to save, with Yes as the default; No discards the images, hides
  // the window and leaves the document empty and saved.
  dialogs.Answers = {false};
  window->close();
  EXPECT_EQ(dialogs.Questions, QStringList{QString::fromUtf8("변경된 내용을 저장하시겠습니까?")});
  EXPECT_EQ(dialogs.QuestionDefaults, std::vector<DefaultButton>{DefaultButton::Yes});  // Yes saves
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->document().count(), 0);
  EXPECT_TRUE(window->document().isSaved());
}

// Yes followed by a cancelled or failed save keeps the window open with its images.
TEST_F(MainWindowSlots, YesWithoutASuccessfulSaveKeepsTheWindowOpen) {
  TempDir dir;
  LibraryWindow* window = OpenNew();
  FillLibrary(*window, 3);
  window->document().markChanged();

  dialogs.Answers = {true};
  // An empty save answer is a cancelled dialog; the close is abandoned and the three images stay.
  dialogs.SaveAnswers = {QString()};  // cancelled
  window->close();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->document().count(), 3);

  dialogs.Answers = {true};
  // The save runs as background work, so the window is checked only after WaitForWork; the error
  // must name the unwritable path.
  dialogs.SaveAnswers = {dir.File("missing/folder/a.zil")};
  window->close();
  WaitForWork();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->document().count(), 3);
  ASSERT_EQ(dialogs.Errors.size(), 1);
  EXPECT_TRUE(dialogs.Errors[0].contains(dir.File("missing/folder/a.zil")));

  dialogs.Answers = {true};
  dialogs.SaveAnswers = {dir.File("a.zil")};
  window->close();
  WaitForWork();  // the window closes once its save has succeeded
  EXPECT_FALSE(window->isVisible());
  // After a successful save the window is hidden and its slot is the first free one again.
  EXPECT_EQ(main->firstFreeWindow(), window);
  EXPECT_TRUE(QFile::exists(dir.File("a.zil")));
}

// A refused file says why and leaves its window open and empty, captioned with its
// path and slot; a good one opens under its path in the next slot. Either way the Edit
// selector is at least 0 afterwards.
TEST_F(MainWindowSlots, OpenShowsALibraryOrLeavesTheWindowEmptyWithAnError) {
  TempDir dir;
  const QString bad = dir.Write("bad.zil", "not a library at all");

  // A file that is no library gives an error starting with its path and ": ". The window still
  // opens in slot 0, empty and saved, captioned with the path and slot number, and it holds that
  // slot, so the next free one is 1.
  dialogs.OpenAnswers = {QStringList{bad}};
  main->chooseLibrary();
  WaitForWork();
  ASSERT_EQ(dialogs.Errors.size(), 1);
  EXPECT_TRUE(dialogs.Errors[0].startsWith(bad + ": ")) << dialogs.Errors[0].toStdString();
  LibraryWindow* refused = main->windowAt(0);
  EXPECT_TRUE(refused->isVisible());
  EXPECT_EQ(refused->windowTitle(), bad + "-0");
  EXPECT_EQ(refused->document().count(), 0);
  EXPECT_TRUE(refused->document().isSaved());
  EXPECT_EQ(main->firstFreeWindow(), main->windowAt(1));
  EXPECT_EQ(Find<SpinField>(main.get(), "SpinFIndex")->Value(), 0);

  ImageLibrary library;
  library.Append(SolidEntry(8, 4));
  library.Append(SolidEntry(12, 2));
  const QString good = dir.File("good.zil");
  ASSERT_NO_THROW(SaveLibrary(good.toStdString(), library));
  dialogs.OpenAnswers = {QStringList{good}};
  // The good library opens into slot 1 as a saved document of two images; the selector stays at 0.
  main->chooseLibrary();
  WaitForWork();
  LibraryWindow* window = main->windowAt(1);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), good + "-1");
  EXPECT_EQ(window->document().count(), 2);
  EXPECT_TRUE(window->document().isSaved());
  EXPECT_EQ(Find<SpinField>(main.get(), "SpinFIndex")->Value(), 0);
  EXPECT_EQ(dialogs.FileRequests.back().Filter, "ZIL (Zorvek Image Library)|*.ZIL|All Files|*.*");

  // With no answer the dialog is cancelled: no window opens, but a selector of -1 is still lifted
  // to 0.
  dialogs.OpenAnswers = {};  // cancelled: only the selector rule
  Find<SpinField>(main.get(), "SpinFIndex")->SetValue(-1);
  main->chooseLibrary();
  EXPECT_EQ(Find<SpinField>(main.get(), "SpinFIndex")->Value(), 0);
  EXPECT_FALSE(main->windowAt(2)->isVisible());
}

// A name typed without its extension opens the file with ".ZIL" or ".zil", whichever
// is there; a name that exists as typed is taken as it is.
TEST_F(MainWindowSlots, OpenFindsTheExtensionOfATypedName) {
  TempDir dir;
  // "hero.zil" holds one image and the extensionless "plain" holds two, so the image count tells
  // which file was opened.
  ImageLibrary library;
  library.Append(SolidEntry(8, 4));
  ASSERT_NO_THROW(SaveLibrary(dir.File("hero.zil").toStdString(), library));
  library.Append(SolidEntry(8, 4));
  ASSERT_NO_THROW(SaveLibrary(dir.File("plain").toStdString(), library));
  const struct {
    const char* typed;
    const char* opened;
    int images;
  } cases[] = {{"hero", "hero.zil", 1}, {"hero.zil", "hero.zil", 1}, {"plain", "plain", 2}};
  for (const auto& c : cases) {
    dialogs.OpenAnswers = {QStringList{dir.File(c.typed)}};
    main->chooseLibrary();
    EXPECT_TRUE(dialogs.FileRequests.back().AcceptTypedName);  // the dialog lets "hero" through
    WaitForWork();
    LibraryWindow* window = main->windowAt(0);
    EXPECT_TRUE(dialogs.Errors.isEmpty()) << c.typed;
    EXPECT_EQ(window->windowTitle(), dir.File(c.opened) + "-0") << c.typed;
    EXPECT_EQ(window->document().count(), c.images) << c.typed;
    // Closing after each case frees slot 0 again for the next case.
    window->close();
  }
}

// Closing the main window while a library loads cancels the load; nothing is asked.
TEST_F(MainWindowSlots, ClosingTheMainWindowEndsTheWorkFirst) {
  TempDir dir;
  ImageLibrary library;
  // 3000 entries keep the load running after openLibrary returns, so isBusy is still true when
  // close is called.
  for (int i = 0; i < 3000; ++i) library.Append(SolidEntry(8, 4));
  const QString path = dir.File("big.zil");
  ASSERT_NO_THROW(SaveLibrary(path.toStdString(), library));
  main->show();
  ASSERT_TRUE(main->openLibrary(path));
  EXPECT_TRUE(main->isBusy());
  // The close cancels the running load first; the loading library is not marked changed, so
  // nothing is asked and no error appears.
  EXPECT_TRUE(main->close());
  EXPECT_FALSE(main->isBusy());
  EXPECT_FALSE(main->windowAt(0)->isVisible());
  EXPECT_TRUE(dialogs.Questions.isEmpty());
  EXPECT_TRUE(dialogs.Errors.isEmpty());
}

// Closing a window while its library still loads cancels the load and frees the slot.
TEST_F(MainWindowSlots, ClosingALoadingWindowCancelsTheLoad) {
  TempDir dir;
  ImageLibrary library;
  for (int i = 0; i < 3000; ++i) library.Append(SolidEntry(8, 4));
  const QString path = dir.File("big.zil");
  ASSERT_NO_THROW(SaveLibrary(path.toStdString(), library));
  // The load is still running, so the window's document reports busy until its close cancels the
  // load.
  ASSERT_TRUE(main->openLibrary(path));
  LibraryWindow* window = main->windowAt(0);
  EXPECT_TRUE(window->document().isBusy());
  window->close();
  EXPECT_FALSE(window->document().isBusy());
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->document().count(), 0);
  // The cancelled window leaves its document empty and is again the first free slot.
  EXPECT_EQ(main->firstFreeWindow(), window);
  EXPECT_TRUE(dialogs.Errors.isEmpty());
}

}  // namespace
}  // namespace zil::ui::test
