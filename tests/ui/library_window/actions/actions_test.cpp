// The list window's commands driven without a window: each unit is given a document,
// the shared clipboard, the selected run and a progress sink, and answers its dialogs
// through the fake ones.
#include <QDir>
#include <QFileInfo>
#include <vector>

#include "core/import_export/image_export.h"
#include "ui/document/image_clipboard.h"
#include "ui/document/jobs/library_file_jobs.h"
#include "ui/library_window/actions/clipboard_actions.h"
#include "ui/library_window/actions/file_actions.h"
#include "ui/library_window/actions/range_tools.h"
#include "ui/support/window_test_support.h"

namespace zil::ui::test {
namespace {

using Pairs = PxPyList;

// What a command reported to its progress sink, in order.
class RecordedProgress : public ProgressHooks {
 public:
  // Records the bounds as given, so a range of two images shows as "begin 0..1".
  void ProgressBegin(int minimum, int maximum) override {
    Calls.push_back(QStringLiteral("begin %1..%2").arg(minimum).arg(maximum));
  }
  void ProgressStep(int delta) override { Calls.push_back(QStringLiteral("step %1").arg(delta)); }
  void ProgressEnd() override { Calls.push_back(QStringLiteral("end")); }
  QStringList Calls;
};

// A document of four images 8 x 4 to 11 x 7 with offsets (i, -i), saved.
class ActionsOnADocument : public ::testing::Test {
 protected:
  // The fake dialogs are installed before any command runs and removed in TearDown, so no test
  // reaches a fake that has already been destroyed.
  void SetUp() override {
    SetDialogs(&dialogs);
    std::vector<ImageEntry> entries;
    // Widths 8 to 11 and heights 4 to 7 differ per image, so a width list tells which images
    // remain and in what order.
    for (int i = 0; i < 4; ++i) entries.push_back(SolidEntry(8 + i, 4 + i, 1, i, -i));
    document.appendEntries(std::move(entries));
    // Marked saved so each test can check whether a command marks the library changed.
    document.setSaved(true);
  }
  void TearDown() override { SetDialogs(nullptr); }

  Pairs Offsets() const { return OffsetsIn(document); }
  std::vector<int> Widths() const {
    std::vector<int> widths;
    for (const ImageEntry& e : document.library().Entries()) widths.push_back(e.Width);
    return widths;
  }

  FakeDialogs dialogs;
  LibraryDocument document;
  LibraryFileJobs jobs{document};
  ImageClipboard clipboard;
};

// Bottom centre sets an offset to minus half the width and minus the height: image 1 (9 x 5) gets
// (-4, -5) and image 2 (10 x 6) gets (-5, -6). Images 0 and 3 keep theirs, and one undo restores
// everything and empties the history.
TEST_F(ActionsOnADocument, AnAnchorMovesTheOffsetsOfTheRunOnlyAsOneStep) {
  RangeTools(document, clipboard).anchorOffsets(ImageRange{1, 2}, Anchor::BottomCentre);
  EXPECT_EQ(Offsets(), (Pairs{{0, 0}, {-4, -5}, {-5, -6}, {3, -3}}));
  EXPECT_FALSE(document.isSaved());
  document.undo();
  EXPECT_EQ(Offsets(), (Pairs{{0, 0}, {1, -1}, {2, -2}, {3, -3}}));
  EXPECT_FALSE(document.canUndo());
}

// Pasting only X onto {0, 1} takes the copied x values 2 and 3 in order, while the y values 0 and
// -1 stay.
TEST_F(ActionsOnADocument, OffsetsCopiedFromOneRunPasteOntoAnother) {
  RangeTools tools(document, clipboard);
  tools.copyOffsets(ImageRange{2, 3});
  tools.pasteOffsets(ImageRange{0, 1}, OffsetAxes::X);
  EXPECT_EQ(Offsets(), (Pairs{{2, 0}, {3, -1}, {2, -2}, {3, -3}}));
  EXPECT_TRUE(dialogs.Errors.isEmpty());
}

// A paste index of 99 is past the end, so the images go to the end. The cut and the paste are
// separate history steps, undone one at a time.
TEST_F(ActionsOnADocument, ACutRunPastesBackElsewhereEachOneStep) {
  ClipboardActions actions(document, clipboard);
  actions.cut(ImageRange{0, 1});
  EXPECT_EQ(Widths(), (std::vector<int>{10, 11}));
  actions.paste(99);  // past the last image: at the end
  EXPECT_EQ(Widths(), (std::vector<int>{10, 11, 8, 9}));
  document.undo();
  EXPECT_EQ(Widths(), (std::vector<int>{10, 11}));
  document.undo();
  EXPECT_EQ(Widths(), (std::vector<int>{8, 9, 10, 11}));
}

// A range whose first index (3) comes after its last (2) is empty: trim and remove do nothing, but
// cut still marks the library changed without adding a history step or a message.
TEST_F(ActionsOnADocument, AnEmptyRunIsNoCommandButACutOfItStillMarksTheLibraryChanged) {
  const ImageRange none{3, 2};
  RangeTools(document, clipboard).trim(none);
  ClipboardActions(document, clipboard).remove(none);
  EXPECT_TRUE(document.isSaved());
  ClipboardActions(document, clipboard).cut(none);
  EXPECT_FALSE(document.isSaved());
  EXPECT_FALSE(document.canUndo());
  EXPECT_TRUE(dialogs.Messages.isEmpty());
}

// Two images report begin 0..1, one step per image, then end. An export does not mark the library
// changed.
TEST_F(ActionsOnADocument, AnExportWritesTheRunIntoTheFolderWithItsProgress) {
  TempDir dir;
  dialogs.ExportAnswers.push_back({dir.File(QStringLiteral("out")), ExportFormat::Bmp});
  RecordedProgress progress;
  FileActions(document, jobs).exportImages(ImageRange{1, 2}, progress);
  const QStringList written = QDir(dir.File(QStringLiteral("out"))).entryList(QDir::Files, QDir::Name);
  EXPECT_EQ(written,
            (QStringList{QString::fromStdString(ExportFileName(1)), QString::fromStdString(ExportFileName(2))}));
  EXPECT_EQ(progress.Calls, (QStringList{"begin 0..1", "step 1", "step 1", "end"}));
  EXPECT_TRUE(document.isSaved());
}

// The empty range {0, -1} means export every image: four files, with progress beginning at 0..3.
TEST_F(ActionsOnADocument, AnExportOfNoSelectionWritesEveryImage) {
  TempDir dir;
  dialogs.ExportAnswers.push_back({dir.Path(), ExportFormat::Png});
  RecordedProgress progress;
  FileActions(document, jobs).exportImages(ImageRange{0, -1}, progress);
  EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files).size(), 4);
  EXPECT_EQ(progress.Calls.first(), "begin 0..3");
  EXPECT_EQ(progress.Calls.last(), "end");
}

}  // namespace
}  // namespace zil::ui::test
