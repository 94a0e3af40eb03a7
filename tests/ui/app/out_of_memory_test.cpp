// Running out of memory: the report needs none, and an edit that runs out changes
// nothing (or, for an import, keeps the files that went in before).
#include "ui/app/out_of_memory.h"

#include <QAction>
#include <stdexcept>

#include "core/formats/library/library_file.h"
#include "support/picture_files.h"
#include "ui/app/error_guard.h"
#include "ui/support/allocation_failure.h"
#include "ui/support/window_test_support.h"
#include "ui/widgets/image_grid.h"

namespace zil::ui::test {
namespace {

// An error box that cannot be shown: it runs out of memory itself, after running
// `whileOpen` (what the event loop of an open box would deliver).
class FailingErrorBox : public FakeDialogs {
 public:
  std::function<void()> whileOpen;
  void ShowError(const QString& text) override {
    Errors << text;
    if (whileOpen) std::exchange(whileOpen, nullptr)();
    throw std::bad_alloc();
  }
};

TEST(OutOfMemoryReport, AFailingErrorBoxLeavesTheMessageOnStandardError) {
  FailingErrorBox dialogs;
  SetDialogs(&dialogs);
  // A second failure while the first box is open is not shown in a second box.
  dialogs.whileOpen = [] { RunGuarded([] { throw std::bad_alloc(); }); };
  testing::internal::CaptureStderr();
  RunGuarded([] { throw std::bad_alloc(); });
  // An ordinary error whose box runs out of memory ends as the out-of-memory report.
  RunGuarded([] { throw std::runtime_error("Stream read error"); });
  const std::string written = testing::internal::GetCapturedStderr();
  SetDialogs(nullptr);

  EXPECT_EQ(dialogs.Errors, (QStringList{OutOfMemoryMessage(), "Stream read error.", OutOfMemoryMessage()}));
  const std::string line = OutOfMemoryMessage().toStdString() + "\n";
  EXPECT_EQ(written, line + line + line);
}

// More images than the fixture's window holds, so that copying or pasting them asks
// for one large block of entries.
constexpr int kManyImages = 8000;
constexpr std::size_t kLargeBlock = 64 * 1024;

class OutOfMemoryEdits : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window = OpenNew();
  }
  void Trigger(LibraryWindow* w, const char* action) { Find<QAction>(w, action)->trigger(); }
  void SelectAll(LibraryWindow* w) {
    auto* grid = Find<ImageGrid>(w, "ImgGrid");
    grid->SelectCells(0, 0, grid->ColCount() - 1, grid->RowCount() - 1);
  }
  void ExpectReportedOnce() {
    EXPECT_FALSE(TakeUnusedAllocationFailure()) << "the edit never asked for the failing block";
    EXPECT_EQ(dialogs.Errors, QStringList{OutOfMemoryMessage()}) << dialogs.Errors.join('|').toStdString();
  }
  LibraryWindow* window = nullptr;
};

TEST_F(OutOfMemoryEdits, APasteThatRunsOutChangesNothing) {
  LibraryWindow* source = OpenNew();
  FillLibrary(*source, kManyImages);
  SelectAll(source);
  Trigger(source, "actCopy");
  ASSERT_EQ(main->clipboard().entries().size(), static_cast<std::size_t>(kManyImages));
  FillLibrary(*window, 3);
  const quint64 revision = window->document().revision();

  FailNextAllocationOf(kLargeBlock);
  window->selectIndex(1);
  Trigger(window, "actPaste");
  ExpectReportedOnce();
  EXPECT_EQ(window->document().count(), 3);
  EXPECT_EQ(window->document().library().At(1).PX, 1);
  EXPECT_TRUE(window->document().isSaved());
  EXPECT_EQ(window->document().revision(), revision);

  Trigger(window, "actPaste");  // memory is back: the same paste goes in whole
  EXPECT_EQ(window->document().count(), 3 + kManyImages);
  EXPECT_FALSE(window->document().isSaved());
}

TEST_F(OutOfMemoryEdits, ACopyOrCutThatRunsOutKeepsTheClipboardAndTheLibrary) {
  LibraryWindow* first = OpenNew();
  FillLibrary(*first, 2);
  first->selectIndex(0);
  Trigger(first, "actCopy");
  FillLibrary(*window, kManyImages);

  for (const char* action : {"actCopy", "actCut"}) {
    dialogs.Errors.clear();
    SelectAll(window);
    FailNextAllocationOf(kLargeBlock);
    Trigger(window, action);
    ExpectReportedOnce();
    ASSERT_EQ(main->clipboard().entries().size(), 1u) << action;
    EXPECT_EQ(window->document().count(), kManyImages) << action;
    EXPECT_TRUE(window->document().isSaved()) << action;
  }
}

class OutOfMemoryFiles : public OutOfMemoryEdits {
 protected:
  // A bitmap of `width` x 4 pixels of colour index `index`.
  QString WriteBitmap(const char* name, int width, std::uint8_t index) {
    const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(RowStride(width)) * 4, index);
    PaletteBytes palette{};
    palette[4 * index] = 200;
    const QString path = dir.File(QString::fromLatin1(name));
    test_support::WriteBitmapFile8(path.toStdString(), width, 4, pixels.data(), RowStride(width), palette);
    return path;
  }
  TempDir dir;
};

// The worker runs out while it reads the second file: the import stops there with the
// bitmap reader's own error for it, the first file's image stays, and the window takes
// edits again.
TEST_F(OutOfMemoryFiles, AnImportThatRunsOutWhileReadingKeepsTheFilesBefore) {
  const QStringList files{WriteBitmap("a.bmp", 8, 1), WriteBitmap("big.bmp", 64 * 1024, 2), WriteBitmap("c.bmp", 8, 3)};
  dialogs.OpenAnswers = {files};
  FailNextAllocationOf(128 * 1024);
  window->addBitmaps();
  WaitForWork();
  EXPECT_FALSE(TakeUnusedAllocationFailure());
  ASSERT_EQ(dialogs.Errors.size(), 1);
  EXPECT_TRUE(dialogs.Errors[0].startsWith(files[1] + ": ")) << dialogs.Errors[0].toStdString();
  ASSERT_EQ(window->document().count(), 1);
  EXPECT_EQ(window->document().library().At(0).Width, 8);
  EXPECT_FALSE(window->document().isSaved());
  EXPECT_FALSE(window->document().isBusy());
}

// The window runs out while it puts the first file's image in: nothing of that file
// goes in (neither image nor colours) and the files after it are not read.
TEST_F(OutOfMemoryFiles, AnImportThatRunsOutWhileAddingChangesNothingMore) {
  FillLibrary(*window, kManyImages);  // its list of entries is full: one more needs a larger one
  const PaletteBytes palette = window->document().palette();
  const QStringList files{WriteBitmap("a.bmp", 8, 1), WriteBitmap("b.bmp", 8, 3)};
  dialogs.OpenAnswers = {files};
  FailNextAllocationOf(kLargeBlock);
  window->addBitmaps();
  WaitForWork();
  ExpectReportedOnce();
  EXPECT_EQ(window->document().count(), kManyImages);
  EXPECT_EQ(window->document().palette(), palette);
  EXPECT_FALSE(window->document().isBusy());
}

// The worker runs out while it reads a library: the load is refused with the file's
// name and the window stays open and empty, as for any file that cannot be read.
TEST_F(OutOfMemoryFiles, ALoadThatRunsOutIsRefusedWhole) {
  const QString path = dir.File("big.zil");
  ImageLibrary library;
  library.Insert(0, SolidEntry(512, 512));
  SaveLibrary(path.toStdString(), library);
  LibraryWindow* loading = main->firstFreeWindow();
  FailNextAllocationOf(128 * 1024);
  loading->showLoading(path);
  WaitForWork();
  EXPECT_FALSE(TakeUnusedAllocationFailure());
  ASSERT_EQ(dialogs.Errors.size(), 1);
  EXPECT_TRUE(dialogs.Errors[0].startsWith(path + ": ")) << dialogs.Errors[0].toStdString();
  EXPECT_TRUE(loading->isVisible());
  EXPECT_EQ(loading->document().count(), 0);
  EXPECT_FALSE(loading->document().isBusy());
}

}  // namespace
}  // namespace zil::ui::test
