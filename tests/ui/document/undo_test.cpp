// Undo and redo: every kind of edit comes back exactly, offsets of one image merge into
// one step, the saved state follows the history, the history's pixels are bounded, and
// the shortcuts and buttons of both windows reach the right document.
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "ui/document/commands/change_offsets_command.h"
#include "ui/document/commands/insert_images_command.h"
#include "ui/document/commands/remove_images_command.h"
#include "ui/document/commands/replace_palette_command.h"
#include "ui/document/jobs/library_file_jobs.h"
#include "ui/support/window_test_support.h"
#include "ui/widgets/image_grid.h"
#include "ui/widgets/spin_field.h"

namespace zil::ui::test {
namespace {

using test_support::MakeEntry;
using test_support::PatternPalette;

// Everything a document holds, byte for byte, in order.
struct DocumentState {
  struct Image {
    int width, height, px, py;
    std::vector<std::uint8_t> pixels;
    bool operator==(const Image&) const = default;
  };
  std::vector<Image> images;
  PaletteBytes palette{};
  bool operator==(const DocumentState&) const = default;
};

DocumentState StateOf(const LibraryDocument& document) {
  DocumentState state;
  for (const ImageEntry& e : document.library().Entries())
    state.images.push_back({e.Width, e.Height, e.PX, e.PY, {e.Pixels.begin(), e.Pixels.end()}});
  state.palette = document.palette();
  return state;
}

// Four images of different sizes, offsets and pixels, and a palette; saved.
void FillDocument(LibraryDocument& document) {
  std::vector<ImageEntry> entries;
  for (int i = 0; i < 4; ++i) entries.push_back(MakeEntry(3 + i, 2 + i, i, -i, i * 11));
  document.appendEntries(std::move(entries));
  document.replacePalette(PatternPalette());
  document.setSaved(true);
}

std::vector<ImageEntry> Pasted() {
  std::vector<ImageEntry> entries;
  for (int i = 0; i < 3; ++i) entries.push_back(MakeEntry(5, 5, 40 + i, 7, 90 + i));
  return entries;
}

TEST(UndoTest, EveryEditUndoesToTheStateBeforeAndRedoesToTheStateAfter) {
  const struct {
    const char* name;
    std::function<std::unique_ptr<DocumentCommand>(LibraryDocument&)> make;
    QString text;
    int focus;  // the image the grid goes to after undo
  } cases[] = {
      {"paste in the middle",
       [](LibraryDocument& d) -> std::unique_ptr<DocumentCommand> {
         return std::make_unique<InsertImagesCommand>(d, 2, Pasted(), "Paste");
       },
       "Paste 3 images", 2},
      {"paste at the end",
       [](LibraryDocument& d) -> std::unique_ptr<DocumentCommand> {
         return std::make_unique<InsertImagesCommand>(d, 99, Pasted(), "Paste");
       },
       "Paste 3 images", 4},
      {"delete a run",
       [](LibraryDocument& d) -> std::unique_ptr<DocumentCommand> {
         return std::make_unique<RemoveImagesCommand>(d, 1, 2, "Delete");
       },
       "Delete 2 images", 1},
      {"cut everything",
       [](LibraryDocument& d) -> std::unique_ptr<DocumentCommand> {
         return std::make_unique<RemoveImagesCommand>(d, 0, 4, "Cut");
       },
       "Cut 4 images", 0},
      {"delete past the end",
       [](LibraryDocument& d) -> std::unique_ptr<DocumentCommand> {
         return std::make_unique<RemoveImagesCommand>(d, 3, 9, "Delete");
       },
       "Delete 1 image", 3},
      {"offsets",
       [](LibraryDocument& d) -> std::unique_ptr<DocumentCommand> {
         return std::make_unique<ChangeOffsetsCommand>(d, 2, -300, 70000);
       },
       "Offsets of image 2", 2},
      {"palette",
       [](LibraryDocument& d) -> std::unique_ptr<DocumentCommand> {
         return std::make_unique<ReplacePaletteCommand>(d, PatternPalette(5, 2));
       },
       "Load palette", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LibraryDocument document;
    FillDocument(document);
    const DocumentState before = StateOf(document);
    ASSERT_TRUE(document.edit(c.make(document)));
    const DocumentState after = StateOf(document);
    EXPECT_NE(after, before);
    EXPECT_FALSE(document.isSaved());
    EXPECT_EQ(document.history().undoText(), c.text);

    QSignalSpy replayed(&document, &LibraryDocument::replayed);
    document.undo();
    EXPECT_EQ(StateOf(document), before);
    EXPECT_TRUE(document.isSaved());
    EXPECT_EQ(replayed.takeFirst(), (QList<QVariant>{c.focus}));
    document.redo();
    EXPECT_EQ(StateOf(document), after);
    EXPECT_FALSE(document.isSaved());
    document.undo();
    EXPECT_EQ(StateOf(document), before);
  }
}

// Undoing and redoing hand the same pixel blocks back and forth.
TEST(UndoTest, UndoAndRedoShareThePixelsInsteadOfCopyingThem) {
  LibraryDocument document;
  FillDocument(document);
  const ImageEntry second = *document.entryAt(1);
  const std::uint64_t allocated = PixelBytesAllocated();
  document.edit(std::make_unique<RemoveImagesCommand>(document, 0, 3, "Delete"));
  document.undo();
  document.redo();
  document.undo();
  EXPECT_TRUE(document.entryAt(1)->Pixels.SharesBytesWith(second.Pixels));
  EXPECT_EQ(PixelBytesAllocated(), allocated);
}

TEST(UndoTest, OffsetChangesOfOneImageMergeAndAnotherImageOrEditStartsANewStep) {
  LibraryDocument document;
  FillDocument(document);
  const DocumentState start = StateOf(document);
  auto offsets = [&](int index, int px, int py) {
    document.edit(std::make_unique<ChangeOffsetsCommand>(document, index, px, py));
  };
  offsets(1, 10, 0);
  offsets(1, 11, 0);
  offsets(1, 11, 5);
  EXPECT_EQ(document.history().count(), 1);
  offsets(2, 1, 1);  // another image
  EXPECT_EQ(document.history().count(), 2);
  document.edit(std::make_unique<RemoveImagesCommand>(document, 3, 1, "Delete"));
  offsets(2, 2, 2);  // the same image, but after another edit
  EXPECT_EQ(document.history().count(), 4);

  document.undo();
  EXPECT_EQ(document.entryAt(2)->PX, 1);
  document.undo();
  document.undo();
  EXPECT_EQ(document.entryAt(1)->PX, 11);
  EXPECT_EQ(document.entryAt(1)->PY, 5);
  document.undo();  // the three changes of image 1 at once
  EXPECT_EQ(StateOf(document), start);
  EXPECT_FALSE(document.canUndo());
}

// Undoing back to the state last saved makes the document saved again; a change
// made without a step (a cancelled add) stays marked until the next save.
TEST(UndoTest, TheSavedStateFollowsTheHistory) {
  TempDir dir;
  LibraryDocument document;
  LibraryFileJobs jobs(document);
  FillDocument(document);
  document.edit(std::make_unique<RemoveImagesCommand>(document, 0, 1, "Delete"));
  ASSERT_TRUE(jobs.startSave(dir.File("a.zil")));
  jobs.waitUntilIdle();
  ASSERT_TRUE(document.isSaved());

  document.edit(std::make_unique<ChangeOffsetsCommand>(document, 0, 9, 9));
  EXPECT_FALSE(document.isSaved());
  document.undo();
  EXPECT_TRUE(document.isSaved());
  document.undo();  // before the save
  EXPECT_FALSE(document.isSaved());
  document.redo();
  EXPECT_TRUE(document.isSaved());

  document.markChanged();
  EXPECT_FALSE(document.isSaved());
  document.edit(std::make_unique<ChangeOffsetsCommand>(document, 0, 9, 9));
  document.undo();
  EXPECT_FALSE(document.isSaved());
  ASSERT_TRUE(jobs.startSave(dir.File("a.zil")));
  jobs.waitUntilIdle();
  EXPECT_TRUE(document.isSaved());

  // A new library forgets the steps of the old one.
  document.clear();
  EXPECT_FALSE(document.canUndo());
  EXPECT_FALSE(document.canRedo());
}

// Steps holding more pixels than the bound go, oldest first; the clean state moves
// with the steps that stay, and is lost with a dropped one.
TEST(UndoTest, TheHistoryDropsItsOldestStepsOverItsPixelBound) {
  LibraryDocument document;
  std::vector<ImageEntry> entries;
  for (int i = 0; i < 6; ++i) entries.push_back(SolidEntry(100, 10, static_cast<std::uint8_t>(i), i));  // 1000 bytes
  document.appendEntries(std::move(entries));
  document.setSaved(true);
  document.history().setPixelByteLimit(2500);
  const auto remove = [&](int first) {
    document.edit(std::make_unique<RemoveImagesCommand>(document, first, 1, "Delete"));
  };
  remove(0);
  document.edit(std::make_unique<ChangeOffsetsCommand>(document, 0, 50, 50));
  remove(0);
  document.setSaved(true);  // saved after two images went
  EXPECT_EQ(document.history().count(), 3);
  EXPECT_EQ(document.history().heldPixelBytes(), 2000u);

  remove(0);  // a third image: the first step goes, the offsets step with no pixels stays
  EXPECT_EQ(document.history().count(), 3);
  EXPECT_EQ(document.history().heldPixelBytes(), 2000u);
  EXPECT_EQ(document.history().undoText(), "Delete 1 image");
  document.undo();
  EXPECT_TRUE(document.isSaved());  // the clean state moved with its step
  document.redo();

  remove(0);  // the offsets step and the delete after it go
  EXPECT_EQ(document.history().count(), 2);
  EXPECT_FALSE(document.isSaved());
  document.undo();
  document.undo();
  EXPECT_FALSE(document.canUndo());
  EXPECT_TRUE(document.isSaved());  // the saved state is now where the history starts
  ASSERT_EQ(document.count(), 4);
  EXPECT_EQ(document.entryAt(0)->PX, 2);
  EXPECT_EQ(document.entryAt(3)->PX, 5);
  document.redo();
  document.redo();

  remove(0);  // the step after the saved state goes: it can no longer be reached
  document.undo();
  document.undo();
  EXPECT_FALSE(document.canUndo());
  EXPECT_FALSE(document.isSaved());
  EXPECT_EQ(document.count(), 3);
  EXPECT_EQ(document.entryAt(0)->PX, 3);
}

// The bytes the history holds follow each step as it is undone and redone, and leave
// with the undone steps a new edit drops and with a cleared history.
TEST(UndoTest, TheHeldPixelBytesFollowUndoRedoAndDroppedSteps) {
  LibraryDocument document;
  std::vector<ImageEntry> entries;
  for (int i = 0; i < 2; ++i) entries.push_back(SolidEntry(100, 10, 1, i));  // 1000 bytes
  document.appendEntries(std::move(entries));
  const EditHistory& history = document.history();
  document.edit(std::make_unique<RemoveImagesCommand>(document, 0, 1, "Delete"));  // holds the image it took out
  std::vector<ImageEntry> pasted;
  pasted.push_back(SolidEntry(40, 10, 2, 7));  // 400 bytes, held only while undone
  document.edit(std::make_unique<InsertImagesCommand>(document, 0, std::move(pasted), "Paste"));
  EXPECT_EQ(history.heldPixelBytes(), 1000u);

  document.undo();
  EXPECT_EQ(history.heldPixelBytes(), 1400u);
  document.undo();  // the image taken out is back in the document
  EXPECT_EQ(history.heldPixelBytes(), 400u);
  document.redo();
  EXPECT_EQ(history.heldPixelBytes(), 1400u);
  document.edit(std::make_unique<ChangeOffsetsCommand>(document, 0, 5, 5));  // the undone paste goes
  EXPECT_EQ(history.count(), 2);
  EXPECT_EQ(history.heldPixelBytes(), 1000u);
  document.clear();
  EXPECT_EQ(history.heldPixelBytes(), 0u);
}

// Steps kept when the oldest go keep the places they had: a paste made near the end of a
// longer library still undoes its own images after the library has shrunk.
TEST(UndoTest, StepsKeptOverThePixelBoundKeepTheirPlaces) {
  LibraryDocument document;
  std::vector<ImageEntry> entries;
  for (int i = 0; i < 12; ++i) entries.push_back(SolidEntry(100, 10, static_cast<std::uint8_t>(i), i));  // 1000 bytes
  document.appendEntries(std::move(entries));
  document.setSaved(true);
  document.history().setPixelByteLimit(4500);
  document.edit(std::make_unique<RemoveImagesCommand>(document, 0, 4, "Delete"));  // 4000 bytes held, 8 left
  std::vector<ImageEntry> pasted;
  for (int i = 0; i < 2; ++i) pasted.push_back(SolidEntry(4, 1, 9, 100 + i));
  document.edit(std::make_unique<InsertImagesCommand>(document, 7, std::move(pasted), "Paste"));  // 10 images
  document.edit(std::make_unique<RemoveImagesCommand>(document, 0, 4, "Delete"));  // 6 left; the first step goes
  EXPECT_EQ(document.history().count(), 2);
  document.undo();
  document.undo();  // the paste at 7 takes out its own two images
  ASSERT_EQ(document.count(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(document.entryAt(i)->PX, 4 + i) << i;
  document.redo();
  EXPECT_EQ(document.entryAt(7)->PX, 100);
}

// A whole import is one step, also one that a bad file ended.
TEST(UndoTest, AnImportIsOneStepWithItsPalette) {
  TempDir dir;
  const QString broken = dir.Write("broken.bmp", "XX not a bitmap file");
  const QString bitmaps = QString::fromUtf8(ZIL_TESTDATA_DIR "/bmpsuite/g/");
  LibraryDocument document;
  FillDocument(document);
  const DocumentState before = StateOf(document);
  LibraryFileJobs jobs(document);
  ASSERT_TRUE(jobs.startImport({bitmaps + "pal4.bmp", bitmaps + "pal8.bmp", broken, bitmaps + "pal8.bmp"}, 252));
  jobs.waitUntilIdle();
  ASSERT_EQ(document.count(), 6);
  const DocumentState after = StateOf(document);
  EXPECT_EQ(document.history().count(), 1);
  EXPECT_EQ(document.history().undoText(), "Add 2 images");
  document.undo();
  EXPECT_EQ(StateOf(document), before);
  EXPECT_TRUE(document.isSaved());
  document.redo();
  EXPECT_EQ(StateOf(document), after);
}

class UndoWindows : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window = OpenNew();
    FillLibrary(*window, 6);
    other = OpenNew();
    FillLibrary(*other, 6);
  }
  // Presses `keys` in the active `target` window.
  void Press(QWidget* target, QKeyCombination keys) {
    target->show();
    target->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(target));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : target, keys.key(),
                    keys.keyboardModifiers());
  }
  // Selects from the cell of image `first` to the cell of image `last`.
  void Select(LibraryWindow* w, int first, int last) {
    auto* grid = Find<ImageGrid>(w, "ImgGrid");
    const int columns = grid->ColCount();
    grid->SelectCells(last % columns, last / columns, first % columns, first / columns);
  }
  LibraryWindow* window = nullptr;
  LibraryWindow* other = nullptr;
};

TEST_F(UndoWindows, ButtonsSayWhatTheyWouldDoAndAreOffWithNothingToDo) {
  auto* undo = Find<QToolButton>(window, "btnUndo");
  auto* redo = Find<QToolButton>(window, "btnRedo");
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());

  Select(window, 1, 2);
  window->deleteImages();
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_EQ(undo->toolTip(), "Undo Delete 2 images");
  undo->click();
  EXPECT_EQ(window->document().count(), 6);
  EXPECT_EQ(window->currentIndex(), 1);  // on the first image put back
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_TRUE(redo->isEnabled());
  EXPECT_EQ(redo->toolTip(), "Redo Delete 2 images");
  redo->click();
  EXPECT_EQ(window->document().count(), 4);

  Select(window, 0, 1);
  window->copyImages();
  window->selectIndex(4);
  window->pasteImages();
  EXPECT_EQ(undo->toolTip(), "Undo Paste 2 images");
}

TEST_F(UndoWindows, CtrlZAndCtrlYUndoAndRedoInTheListWindowEvenFromASpinField) {
  Select(window, 0, 2);
  window->cutImages();
  ASSERT_EQ(window->document().count(), 3);
  for (const char* focus : {"", "SpinWidth"}) {
    SCOPED_TRACE(focus);
    if (*focus != '\0') {
      window->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(window));
      Find<SpinField>(window, focus)->setFocus();
    }
    Press(window, Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(window->document().count(), 6);
    EXPECT_EQ(other->document().count(), 6);
    Press(window, Qt::CTRL | Qt::Key_Y);
    EXPECT_EQ(window->document().count(), 3);
    Press(window, Qt::CTRL | Qt::Key_Z);
    Press(window, Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    EXPECT_EQ(window->document().count(), 3);
  }
  EXPECT_EQ(Find<SpinField>(window, "SpinWidth")->Text(), "48");  // the field's text was not undone
}

// In the main window the keys reach the slot named by the Edit selector, where a nudge
// made there was stored.
TEST_F(UndoWindows, TheMainWindowUndoesInTheEditedSlot) {
  auto* editSlot = Find<SpinField>(main.get(), "SpinFIndex");
  editSlot->SetValue(1);
  other->selectIndex(3);
  emit Find<ImageGrid>(other, "ImgGrid")->Click();
  Press(main.get(), Qt::Key_Right);
  Press(main.get(), Qt::Key_Right);
  Press(main.get(), Qt::Key_Down);
  EXPECT_EQ(other->document().entryAt(3)->PX, 5);
  EXPECT_EQ(Find<QToolButton>(other, "btnUndo")->toolTip(), "Undo Offsets of image 3");
  Select(window, 0, 0);
  window->deleteImages();

  Press(main.get(), Qt::CTRL | Qt::Key_Z);  // one step for the three nudges
  EXPECT_EQ(other->document().entryAt(3)->PX, 3);
  EXPECT_EQ(other->document().entryAt(3)->PY, -3);
  EXPECT_EQ(Find<SpinField>(main.get(), "SpinPX")->Value(), 3);
  EXPECT_TRUE(other->document().isSaved());
  EXPECT_EQ(window->document().count(), 5);  // the other slot's delete stays
  Press(main.get(), Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
  EXPECT_EQ(other->document().entryAt(3)->PX, 5);
  Press(main.get(), Qt::CTRL | Qt::Key_Z);
  Press(main.get(), Qt::CTRL | Qt::Key_Y);
  EXPECT_EQ(other->document().entryAt(3)->PY, -2);

  editSlot->SetValue(0);
  Press(main.get(), Qt::CTRL | Qt::Key_Z);
  EXPECT_EQ(window->document().count(), 6);
}

}  // namespace
}  // namespace zil::ui::test
