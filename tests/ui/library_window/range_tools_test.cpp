// The grid's range tools through the real window: every command of the context menu
// changes the selected range as one step that undoes and redoes exactly, a refused
// command changes nothing, the offsets clipboard is shared and the main window's
// fields follow.
#include "ui/library_window/actions/range_tools.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <span>
#include <tuple>

#include "core/edits/range_flip.h"
#include "core/edits/range_trim.h"
#include "ui/support/window_test_support.h"
#include "ui/widgets/spin_field.h"

namespace zil::ui::test {
namespace {

using Pairs = PxPyList;

// Compares size, offsets and pixels only. The four-iterator std::equal makes pixel buffers of
// different lengths compare unequal, not read past the shorter one.
bool SameImage(const ImageEntry& a, const ImageEntry& b) {
  return a.Width == b.Width && a.Height == b.Height && a.PX == b.PX && a.PY == b.PY &&
         std::equal(a.Pixels.begin(), a.Pixels.end(), b.Pixels.begin(), b.Pixels.end());
}

// Matches element by element with SameImage, so a library that gained or lost an image fails even
// when every shared position matches.
bool SameImages(std::span<const ImageEntry> a, const std::vector<ImageEntry>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameImage);
}

// Images 0..5 of sizes 8 x 4 to 13 x 9 with offsets (i, -i).
class RangeTools : public WindowTest {
 protected:
  // Each image i is a solid (8 + i) x (4 + i) block with offsets (i, -i), so anchoring results can
  // be traced from the index alone. Marking the document saved lets each test check that undoing
  // back to this state restores isSaved.
  void SetUp() override {
    WindowTest::SetUp();
    window = OpenNew();
    std::vector<ImageEntry> entries;
    for (int i = 0; i < 6; ++i) entries.push_back(SolidEntry(8 + i, 4 + i, 1, i, -i));
    window->document().appendEntries(std::move(entries));
    window->document().setSaved(true);
  }
  // Selects images first..last in reading order, the current cell on `last`. The grid
  // selects rectangles: a run that wraps a row must start in its first column.
  void Select(LibraryWindow* w, int first, int last) {
    // Needs an open window whose grid already has its column count, because the cell coordinates
    // depend on it.
    auto* grid = Find<ImageGrid>(w, "ImgGrid");
    const int columns = grid->ColCount();
    // Turns reading-order indices into column and row. With 8 columns, images 1..3 become cells
    // (1, 0) to (3, 0). With 5 columns, 4..6 becomes (4, 0) to (1, 1), a rectangle that would not
    // be the run.
    grid->SelectCells(first % columns, first / columns, last % columns, last / columns);
  }
  void Trigger(LibraryWindow* w, const char* name) { Find<QAction>(w, name)->trigger(); }

  LibraryWindow* window = nullptr;
};

TEST_F(RangeTools, EachOffsetsCommandIsOneStepThatUndoesAndRedoesExactly) {
  // One row per context-menu command. `answer` is queued as the pair dialog's reply, and only
  // shift and set ask for one. `copied` is put on the shared offsets clipboard before the command.
  // `text` is the undo label, whose count is the number of images the step really changed.
  const struct {
    const char* name;
    const char* action;
    std::optional<std::pair<int, int>> answer;
    Pairs copied;  // the offsets clipboard before the command
    int first, last;
    Pairs expected;
    QString text;
  } cases[] = {
      {"shift",
       "actShiftOffsets",
       std::pair{10, -20},
       {},
       1,
       3,
       {{0, 0}, {11, -21}, {12, -22}, {13, -23}, {4, -4}, {5, -5}},
       "Shift offsets of 3 images"},
      {"set",
       "actSetOffsets",
       std::pair{-7, 9},
       {},
       4,
       5,
       {{0, 0}, {1, -1}, {2, -2}, {3, -3}, {-7, 9}, {-7, 9}},
       "Set offsets of 2 images"},
      {"anchor bottom centre",
       "actAnchorBottomCentre",
       {},
       {},
       0,
       1,
       {{-4, -4}, {-4, -5}, {2, -2}, {3, -3}, {4, -4}, {5, -5}},
       "Anchor offsets of 2 images"},
      {"anchor centre",
       "actAnchorCentre",
       {},
       {},
       2,
       3,
       {{0, 0}, {1, -1}, {-5, -3}, {-5, -3}, {4, -4}, {5, -5}},
       "Anchor offsets of 2 images"},
      {"paste onto a shorter range takes the first pairs",
       "actPasteOffsets",
       {},
       {{50, 60}, {51, 61}, {52, 62}},
       0,
       1,
       {{50, 60}, {51, 61}, {2, -2}, {3, -3}, {4, -4}, {5, -5}},
       "Paste offsets of 2 images"},
      {"paste X onto a longer range stops after the last pair",
       "actPasteXOffsets",
       {},
       {{50, 60}, {51, 61}},
       2,
       5,
       {{0, 0}, {1, -1}, {50, -2}, {51, -3}, {4, -4}, {5, -5}},
       "Paste X offsets of 2 images"},
      {"paste Y",
       "actPasteYOffsets",
       {},
       {{50, 60}},
       5,
       5,
       {{0, 0}, {1, -1}, {2, -2}, {3, -3}, {4, -4}, {5, 60}},
       "Paste Y offsets of 1 image"},
  };
  // Every case starts from a fresh window and library, so the history count and the saved flag are
  // measured from zero for that command alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    LibraryDocument& document = window->document();
    OffsetPairs copied;
    // The clipboard holds 16-bit pairs. Every value in the table fits, so the casts lose nothing.
    for (auto [x, y] : c.copied) copied.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
    main->clipboard().setOffsets(copied);
    // Left empty for the anchor and paste commands, which open no pair dialog.
    if (c.answer) dialogs.PairAnswers.push_back(c.answer);
    Select(window, c.first, c.last);
    // Taken after selecting and before triggering, so undo must return exactly this list,
    // untouched images included.
    const Pairs before = OffsetsIn(document);

    // Worked anchor examples: bottom centre on image 0 (8 x 4) gives (-8/2, -4) = (-4, -4), and on
    // image 1 (9 x 5) it gives (-4, -5). Centre on image 3 (11 x 7) gives (-5, -3), using integer
    // halves.
    Trigger(window, c.action);
    EXPECT_EQ(OffsetsIn(document), c.expected);
    EXPECT_EQ(document.history().count(), 1);
    EXPECT_EQ(document.history().undoText(), c.text);
    // The step clears the saved flag that SetUp set. Undo must bring it back, because the document
    // returns to its saved state.
    EXPECT_FALSE(document.isSaved());
    document.undo();
    EXPECT_EQ(OffsetsIn(document), before);
    EXPECT_TRUE(document.isSaved());
    // Redo must rebuild the same offsets, not recompute them against a changed library.
    document.redo();
    EXPECT_EQ(OffsetsIn(document), c.expected);
    EXPECT_TRUE(dialogs.Errors.isEmpty());
    // Closes this case's window before the next SetUp opens another.
    TearDown();
  }
}

TEST_F(RangeTools, AResultOutsideSixteenBitsRefusesTheWholeCommandWithTheCoresMessage) {
  Select(window, 1, 4);
  const Pairs before = OffsetsIn(window->document());
  // Images 1..4 shifted by 32765 would give PX 32766, 32767, 32768 and 32769. Image 3 is the first
  // to overflow, so even images 1 and 2, which fit, must stay as they were.
  dialogs.PairAnswers.push_back(std::pair{32765, 0});  // image 3 would reach 32768
  Trigger(window, "actShiftOffsets");
  EXPECT_EQ(OffsetsIn(window->document()), before);
  // A refused command pushes no step and leaves the saved flag alone.
  EXPECT_FALSE(window->document().canUndo());
  EXPECT_TRUE(window->document().isSaved());
  ASSERT_EQ(dialogs.Errors.size(), 1);
  EXPECT_TRUE(dialogs.Errors[0].contains(QStringLiteral("3"))) << dialogs.Errors[0].toStdString();
  EXPECT_TRUE(dialogs.Errors[0].contains(QStringLiteral("32768"))) << dialogs.Errors[0].toStdString();

  // Cleared so the next check counts only what the second trigger reports. No pair answer is left
  // queued for it.
  dialogs.Errors.clear();
  Trigger(window, "actShiftOffsets");  // cancelled dialog: nothing
  EXPECT_FALSE(window->document().canUndo());
  EXPECT_TRUE(dialogs.Errors.isEmpty());
}

TEST_F(RangeTools, ASelectionOfEmptyCellsDoesNothing) {
  main->clipboard().setOffsets({{1, 1}});
  auto* grid = Find<ImageGrid>(window, "ImgGrid");
  // Needs at least 8 columns so that cells 6 and 7 of the first row exist and hold no image.
  ASSERT_GE(grid->ColCount(), 8);
  grid->SelectCells(6, 0, 7, 0);  // the empty cells after the last image
  // Covers every range command, including copy and both flips. Copy is checked by the clipboard
  // keeping its single pair.
  for (const char* action : {"actShiftOffsets", "actSetOffsets", "actAnchorBottomCentre", "actAnchorCentre",
                             "actPasteOffsets", "actPasteXOffsets", "actPasteYOffsets", "actTrim", "actCopyOffsets",
                             "actFlipHorizontally", "actFlipVertically"}) {
    SCOPED_TRACE(action);
    Trigger(window, action);
    EXPECT_FALSE(window->document().canUndo());
  }
  // Not one command asked for a pair or showed a message. Trim would otherwise report its result.
  EXPECT_TRUE(dialogs.PairRequests.empty());
  EXPECT_TRUE(dialogs.Messages.isEmpty());
  EXPECT_EQ(main->clipboard().offsets().size(), 1u);  // nothing copied over it
}

TEST_F(RangeTools, WhileTheDocumentIsBusyTheCommandsAreOffAndDoNothing) {
  TempDir dir;
  Select(window, 0, 2);
  // The save keeps the document busy until waitUntilIdle below, so every command runs while the
  // job is still going.
  ASSERT_TRUE(window->jobs().startSave(dir.File(QStringLiteral("busy.zil"))));
  const Pairs before = OffsetsIn(window->document());
  // Right-clicking inside the selection opens the menu on it, so the disabled state seen is the
  // one the user would meet.
  window->showGridMenu(Find<ImageGrid>(window, "ImgGrid")->CellRect(1, 0).center());
  EXPECT_FALSE(Find<QAction>(window, "actAnchorCentre")->isEnabled());
  window->gridMenu()->close();
  // The tools themselves refuse too, not only the menu.
  ui::RangeTools tools(window->document(), main->clipboard());
  tools.anchorOffsets(ImageRange{0, 2}, Anchor::Centre);
  tools.trim(ImageRange{0, 2});
  EXPECT_EQ(OffsetsIn(window->document()), before);
  // Waits for the save before checking the history, so a step could not arrive late and go unseen.
  window->jobs().waitUntilIdle();
  EXPECT_FALSE(window->document().canUndo());
  EXPECT_TRUE(dialogs.Messages.isEmpty());
}

TEST_F(RangeTools, TrimIsOneStepThatReportsWhatItSavedAndUndoesExactly) {
  LibraryDocument& document = window->document();
  // Image 6: one drawn pixel inside a 12 x 5 transparent border; image 7 has nothing drawn.
  std::vector<std::vector<std::uint8_t>> rows(5, std::vector<std::uint8_t>(12, 0));
  // A single drawn pixel in the middle of a transparent 12 x 5 image, so a trim has border to
  // remove.
  rows[2][6] = 7;
  std::vector<ImageEntry> added;
  added.push_back(EntryFromRows(rows, 3, 4));
  // A 0 pixel value is used here, unlike the 1 of the range images.
  added.push_back(SolidEntry(8, 4, 0, 1, 1));
  document.appendEntries(std::move(added));
  document.setSaved(true);
  // A deep copy of every entry, kept to compare against after undo.
  const std::vector<ImageEntry> before(document.library().Entries().begin(), document.library().Entries().end());
  // The core's own result for images 5..7, computed before the command. The window's output is
  // checked against it rather than against fixed numbers.
  const TrimResult expected = TrimmedEntries(document.library(), ImageRange{5, 7});
  // Only image 6 changes. Images 5 and 7 must come out of the command untouched.
  ASSERT_EQ(expected.Changed.size(), 1u);
  Select(window, 5, 7);

  Trigger(window, "actTrim");
  ASSERT_EQ(dialogs.Messages.size(), 1);
  // The byte count comes from the core's result, so the window only formats it.
  EXPECT_EQ(dialogs.Messages[0], QStringLiteral("Trimmed 1 image, %1 bytes saved.").arg(expected.BytesSaved));
  EXPECT_TRUE(SameImage(document.library().At(6), expected.Changed[0].Entry));
  EXPECT_TRUE(SameImage(document.library().At(5), before[5]));
  EXPECT_EQ(document.history().count(), 1);
  EXPECT_EQ(document.history().undoText(), QStringLiteral("Trim 1 image"));
  document.undo();
  // Checks all eight images, the appended ones included, not just the trimmed one.
  EXPECT_TRUE(SameImages(document.library().Entries(), before));
  EXPECT_TRUE(document.isSaved());
  document.redo();
  EXPECT_TRUE(SameImage(document.library().At(6), expected.Changed[0].Entry));

  // Nothing left to trim: no step, but the message says so.
  Trigger(window, "actTrim");
  // Image 6 is already trimmed, so the core finds nothing. The report still appears, but no empty
  // step is pushed.
  EXPECT_EQ(dialogs.Messages.last(), QStringLiteral("Trimmed 0 images, 0 bytes saved."));
  EXPECT_EQ(document.history().count(), 1);
}

TEST_F(RangeTools, EachFlipIsOneStepThatUndoesAndRedoesExactly) {
  LibraryDocument& document = window->document();
  const std::vector<ImageEntry> before(document.library().Entries().begin(), document.library().Entries().end());
  for (const auto& [action, axis, text] :
       {std::tuple{"actFlipHorizontally", FlipAxis::Horizontal, "Flip 3 images horizontally"},
        std::tuple{"actFlipVertically", FlipAxis::Vertical, "Flip 3 images vertically"}}) {
    SCOPED_TRACE(action);
    // Computed from the library as it stands before the trigger. Each pass starts from the
    // original because the last pass was undone.
    const std::vector<PlacedEntry> expected = FlippedEntries(document.library(), ImageRange{1, 3}, axis);
    Select(window, 1, 3);
    Trigger(window, action);
    // Each placed entry carries its own position, so the check looks only at the images the core
    // says it flipped.
    const auto flippedAsExpected = [&] {
      return std::ranges::all_of(expected, [&](const PlacedEntry& placed) {
        return SameImage(document.library().At(placed.Position), placed.Entry);
      });
    };
    EXPECT_TRUE(flippedAsExpected());
    EXPECT_TRUE(SameImage(document.library().At(0), before[0]));
    EXPECT_EQ(document.history().count(), 1);
    EXPECT_EQ(document.history().undoText(), QString::fromUtf8(text));
    document.undo();
    EXPECT_TRUE(SameImages(document.library().Entries(), before));
    // Undo returns the saved state that SetUp set, so the flag comes back.
    EXPECT_TRUE(document.isSaved());
    document.redo();
    EXPECT_TRUE(flippedAsExpected());
    // Undoing and clearing the history lets the next axis start with the original images and a
    // count of zero.
    document.undo();
    document.history().clear();
  }
}

TEST_F(RangeTools, AFlipAnOffsetCannotHoldIsRefusedNamingTheImage) {
  LibraryDocument& document = window->document();
  // Appended as image 6 with PX 32767. A horizontal flip of this 8-wide image needs an offset that
  // 16 bits cannot hold.
  document.appendEntries({SolidEntry(8, 4, 1, 32767, 0)});  // -32767 - 8 leaves 16 bits
  const std::vector<ImageEntry> before(document.library().Entries().begin(), document.library().Entries().end());
  // Images 4 and 5 could flip on their own. The refusal must still leave them unchanged, because
  // the range goes as one.
  Select(window, 4, 6);
  Trigger(window, "actFlipHorizontally");
  ASSERT_EQ(dialogs.Errors.size(), 1);
  EXPECT_TRUE(dialogs.Errors[0].contains(QStringLiteral("image 6"))) << dialogs.Errors[0].toStdString();
  EXPECT_TRUE(SameImages(document.library().Entries(), before));
  EXPECT_FALSE(document.canUndo());
}

TEST_F(RangeTools, ARightClickOutsideTheSelectionSelectsThatCellAndInsideKeepsIt) {
  auto* grid = Find<ImageGrid>(window, "ImgGrid");
  // Needs 5 columns so cells 1 and 4 of the first row both hold images.
  ASSERT_GE(grid->ColCount(), 5);
  Select(window, 0, 2);
  window->showGridMenu(grid->CellRect(1, 0).center());
  // A right-click on cell 1, inside 0..2, keeps the whole selection.
  EXPECT_EQ(window->selectedRange(), std::pair(0, 2));
  window->gridMenu()->close();
  window->showGridMenu(grid->CellRect(4, 0).center());
  // A right-click on cell 4, outside the selection, replaces it with that single image.
  EXPECT_EQ(window->selectedRange(), std::pair(4, 4));
  EXPECT_TRUE(Find<QAction>(window, "actTrim")->isEnabled());
  // The paste commands depend on the clipboard holding pairs, and nothing has been copied yet.
  EXPECT_FALSE(Find<QAction>(window, "actPasteOffsets")->isEnabled());  // nothing copied yet
  window->gridMenu()->close();
}

TEST_F(RangeTools, OffsetsCopiedInOneWindowPasteInAnother) {
  Select(window, 2, 3);
  // Puts (2, -2) and (3, -3) on the clipboard, which the main window owns and every list window
  // shares.
  Trigger(window, "actCopyOffsets");
  LibraryWindow* other = OpenNew();
  FillLibrary(*other, 3);  // offsets (i, -i)
  Select(other, 0, 2);
  Trigger(other, "actPasteOffsets");
  // Two pairs onto three images: images 0 and 1 take the pairs, and image 2 keeps its own (2, -2).
  EXPECT_EQ(OffsetsIn(other->document()), (Pairs{{2, -2}, {3, -3}, {2, -2}}));
  EXPECT_TRUE(window->document().isSaved());  // copying changes nothing
}

TEST_F(RangeTools, TheMainWindowsFieldsFollowWhenTheEditedImageIsInTheRange) {
  Select(window, 0, 2);  // the current cell, the edited image, is 2
  // The current cell is image 2, whose offsets are (2, -2), so the fields show them.
  ASSERT_EQ(Find<SpinField>(main.get(), "SpinPX")->Value(), 2);
  dialogs.PairAnswers.push_back(std::pair{100, 200});
  Trigger(window, "actShiftOffsets");
  // (2, -2) shifted by (100, 200) gives (102, 198). The fields are refreshed even though the
  // command came from the list window.
  EXPECT_EQ(Find<SpinField>(main.get(), "SpinPX")->Value(), 102);
  EXPECT_EQ(Find<SpinField>(main.get(), "SpinPY")->Value(), 198);
  // Undo goes to the range's first image, shifted back to (0, 0).
  window->document().undo();
  // The first image of the undone range becomes the current one, so the fields now show image 0.
  EXPECT_EQ(window->currentIndex(), 0);
  EXPECT_EQ(Find<SpinField>(main.get(), "SpinPX")->Value(), 0);
  EXPECT_EQ(Find<SpinField>(main.get(), "SpinPY")->Value(), 0);
}

}  // namespace
}  // namespace zil::ui::test
