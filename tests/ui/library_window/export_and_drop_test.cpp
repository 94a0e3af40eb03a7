// Working with other programs from the windows: Export, files dropped on an image list
// window or on the main window, and libraries named on the command line.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "core/formats/library/library_file.h"
#include "core/import_export/bitmap_import.h"
#include "ui/app/error_guard.h"
#include "ui/support/window_test_support.h"
#include "ui/widgets/progress_gauge.h"
#include "ui/widgets/spin_field.h"

namespace zil::ui::test {
namespace {

QString Bitmap(const char* name) {
  return QString::fromUtf8(ZIL_TESTDATA_DIR "/bmpsuite/g/") + QString::fromUtf8(name);
}

// The names in a folder, sorted, hidden ones (a staging folder) included.
QStringList FolderNames(const QString& path) {
  return QDir(path).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The same visible pixels. An import widens a picture to its row stride, so the
// width may have grown to that.
void ExpectSamePicture(const ImageEntry& actual, const ImageEntry& expected, int index) {
  ASSERT_EQ(actual.Width, RowStride(expected.Width)) << index;
  ASSERT_EQ(actual.Height, expected.Height) << index;
  const int stride = RowStride(expected.Width);
  for (int y = 0; y < expected.Height; ++y) {
    for (int x = 0; x < expected.Width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y * stride + x);
      ASSERT_EQ(actual.Pixels[at], expected.Pixels[at]) << "image " << index << " at " << x << "," << y;
    }
  }
}

class ExportFromWindow : public WindowTest, public ::testing::WithParamInterface<ExportFormat> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window = OpenNew();
  }
  // Six images of odd widths whose pixels run through every index, and a palette of
  // distinct colours.
  void FillPatterned() {
    PaletteBytes palette{};
    for (int i = 0; i < 256; ++i) {
      palette[i * 4] = static_cast<std::uint8_t>(i);
      palette[i * 4 + 1] = static_cast<std::uint8_t>(255 - i);
      palette[i * 4 + 2] = static_cast<std::uint8_t>(i * 7);
    }
    window->document().replacePalette(palette);
    const int widths[] = {5, 1, 16, 3, 33, 8};
    for (int i = 0; i < 6; ++i) {
      ImageEntry entry = SolidEntry(widths[i], 3 + i, 0, i, -i);
      PixelBuilder pixels(entry.PixelSize());
      for (std::size_t at = 0; at < pixels.size(); ++at) pixels[at] = static_cast<std::uint8_t>(at * 37 + i);
      entry.Pixels = std::move(pixels).Freeze();
      window->document().appendEntries(Entries(std::move(entry)));
    }
  }
  // Imports the exported files of `first`..`last` with transparent index 0 and compares.
  void ExpectExported(const QString& folder, int first, int last) {
    QStringList expected;
    for (int i = first; i <= last; ++i) expected << QString::fromStdString(ExportFileName(i, GetParam()));
    EXPECT_EQ(FolderNames(folder), expected);
    for (int i = first; i <= last; ++i) {
      ImageLibrary back;
      ASSERT_NO_THROW(ImportBitmapFile(back, Local(folder) + "/" + ExportFileName(i, GetParam()), 0));
      ASSERT_EQ(back.Count(), 1);
      ExpectSamePicture(back.At(0), window->document().library().At(i), i);
      for (int c = 0; c < 256; ++c) {
        for (int k = 0; k < 3; ++k) ASSERT_EQ(back.Palette[c * 4 + k], window->document().palette()[c * 4 + k]) << c;
      }
    }
  }
  LibraryWindow* window = nullptr;
};

TEST_P(ExportFromWindow, WritesTheSelectedRangeOrEveryImageAndReimportsTheSamePixels) {
  EXPECT_EQ(Find<QToolButton>(window, "btnExport")->toolTip(), "Export");
  EXPECT_EQ(Find<QToolButton>(window, "btnExport")->parent(), Find<QToolBar>(window, "ToolBarMore"));
  EXPECT_EQ(Find<QAction>(window, "actExport")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));

  TempDir dir;
  // Nothing to export: a message, no dialog.
  dialogs.ExportAnswers = {ExportChoice{dir.File("none"), GetParam()}};
  window->exportImages();
  EXPECT_EQ(dialogs.Messages.size(), 1);
  EXPECT_EQ(dialogs.ExportAnswers.size(), 1u);
  dialogs.ExportAnswers.clear();

  FillPatterned();
  window->document().markChanged();
  const int columns = Find<ImageGrid>(window, "ImgGrid")->ColCount();
  Find<ImageGrid>(window, "ImgGrid")->SelectCells(2 % columns, 2 / columns, 4 % columns, 4 / columns);
  dialogs.ExportAnswers = {ExportChoice{dir.File("range"), GetParam()}};
  window->exportImages();
  ExpectExported(dir.File("range"), 2, 4);

  // The current cell after the last image: the range is empty, so every image goes,
  // into a folder that already exists.
  window->selectIndex(7);
  ASSERT_TRUE(QDir(dir.Path()).mkdir("all"));
  dialogs.ExportAnswers = {ExportChoice{dir.File("all"), GetParam()}};
  window->exportImages();
  ExpectExported(dir.File("all"), 0, 5);

  EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("\n").toStdString();
  EXPECT_FALSE(window->document().isSaved());  // an export is no save
  EXPECT_FALSE(Find<ProgressGauge>(window, "ggProgress")->isVisible());
  EXPECT_EQ(Find<QWidget>(window, "pnlStatus")->height(), 60);

  // Cancelled: nothing is written.
  window->exportImages();
  EXPECT_EQ(FolderNames(dir.Path()), (QStringList{"all", "range"}));
}

// An image without pixels has no PNG file: the export leaves it out and says which.
TEST_P(ExportFromWindow, ImagesWithoutPixelsAreLeftOutOfPngFiles) {
  FillPatterned();
  window->document().appendEntries(Entries(ImageEntry{}));
  window->document().insertEntries(1, Entries(ImageEntry{}));
  window->selectIndex(8);  // after the last image: every image goes
  TempDir dir;
  dialogs.ExportAnswers = {ExportChoice{dir.File("out"), GetParam()}};
  window->exportImages();
  EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("\n").toStdString();
  const QStringList names = FolderNames(dir.File("out"));
  if (GetParam() == ExportFormat::Png) {
    EXPECT_EQ(dialogs.Messages, QStringList{"Left out images 1, 7: an image without pixels has no PNG file."});
    EXPECT_EQ(names.size(), 6);
    EXPECT_FALSE(names.contains("000001.png"));
    // The offsets travel in the PNG files.
    ImageLibrary back;
    ASSERT_NO_THROW(ImportBitmapFile(back, Local(dir.File("out")) + "/000003.png", 0));
    EXPECT_EQ(back.At(0).PX, window->document().library().At(3).PX);
    EXPECT_EQ(back.At(0).PY, window->document().library().At(3).PY);
  } else {
    EXPECT_TRUE(dialogs.Messages.isEmpty());
    EXPECT_EQ(names.size(), 8);
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportFromWindow, ::testing::Values(ExportFormat::Bmp, ExportFormat::Png),
                         [](const auto& info) { return info.param == ExportFormat::Png ? "Png" : "Bmp"; });

// A folder that cannot be made, or an image that cannot be written part way: the error
// names the folder and nothing is left behind.
TEST_P(ExportFromWindow, AFailureShowsTheErrorAndLeavesNothing) {
  TempDir dir;
  FillPatterned();
  dir.Write("plain", "a file, not a folder");
  const QString unmakeable = dir.File("plain/sub");
  window->selectIndex(7);
  dialogs.ExportAnswers = {ExportChoice{unmakeable, GetParam()}};
  RunGuarded([&] { window->exportImages(); });
  ASSERT_EQ(dialogs.Errors.size(), 1);
  EXPECT_TRUE(dialogs.Errors[0].contains(unmakeable)) << dialogs.Errors[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(unmakeable));

  // Image 3 has lost its pixels: images 0..2 were written before it failed.
  std::vector<ImageEntry> damaged = window->document().removeEntries(3, 1);
  damaged[0].Pixels.clear();
  window->document().insertEntries(3, std::move(damaged));
  const QString folder = dir.File("new/out");
  dialogs.ExportAnswers = {ExportChoice{folder, GetParam()}};
  RunGuarded([&] { window->exportImages(); });
  ASSERT_EQ(dialogs.Errors.size(), 2);
  EXPECT_TRUE(dialogs.Errors[1].contains(folder)) << dialogs.Errors[1].toStdString();
  EXPECT_FALSE(QFileInfo::exists(folder));
  EXPECT_FALSE(Find<ProgressGauge>(window, "ggProgress")->isVisible());
  EXPECT_EQ(Find<QWidget>(window, "pnlStatus")->height(), 60);
}

class DropOnWindows : public WindowTest {
 protected:
  QString SaveLibraryOf(const TempDir& dir, const char* name, int images) {
    ImageLibrary library;
    for (int i = 0; i < images; ++i) library.Append(SolidEntry(8, 4, 1, i));
    const QString path = dir.File(QString::fromUtf8(name));
    EXPECT_NO_THROW(SaveLibrary(Local(path), library));
    return path;
  }
};

// Dropped bitmaps are added as the add-bitmaps command adds them: in name order, after
// the images there, with the window's transparent index, and a failing file is named.
TEST_F(DropOnWindows, FilesDroppedOnAListWindowAreAddedInOrder) {
  LibraryWindow* window = OpenNew();
  FillLibrary(*window, 2);
  Find<SpinField>(window, "SpinTransparent")->SetValue(3);
  const QStringList files{Bitmap("pal4.bmp"), Bitmap("pal8.bmp")};
  ASSERT_TRUE(DropFiles(window, {files[1], files[0]}));
  WaitForWork();

  ASSERT_EQ(window->document().count(), 4);
  for (int i = 0; i < 2; ++i) {
    ImageLibrary expected;
    ASSERT_NO_THROW(ImportBitmapFile(expected, Local(files[i]), 3));
    ExpectSamePicture(window->document().library().At(2 + i), expected.At(0), 2 + i);
  }
  EXPECT_EQ(window->document().library().At(1).PX, 1);
  EXPECT_FALSE(window->document().isSaved());
  EXPECT_FALSE(Find<ProgressGauge>(window, "ggProgress")->isVisible());
  EXPECT_TRUE(dialogs.Errors.isEmpty());

  TempDir dir;
  const QString broken = dir.Write("pal5.png", "not a picture");  // between the two by name
  ASSERT_TRUE(DropFiles(window, {Bitmap("pal8.bmp"), broken, Bitmap("pal4.bmp")}));
  WaitForWork();
  EXPECT_EQ(window->document().count(), 5);
  ASSERT_EQ(dialogs.Errors.size(), 1);
  EXPECT_TRUE(dialogs.Errors[0].startsWith(broken)) << dialogs.Errors[0].toStdString();
  EXPECT_EQ(Find<QWidget>(window, "pnlStatus")->height(), 60);

  // Only local files are taken.
  EXPECT_FALSE(Drop(window, {QUrl::fromLocalFile(Bitmap("pal8.bmp")), QUrl("https://example.org/a.bmp")}));
  EXPECT_EQ(window->document().count(), 5);
}

// While its import runs, a window takes no edits and no drops; other windows do.
TEST_F(DropOnWindows, ABusyWindowTakesNoEditsUntilItsWorkEnds) {
  LibraryWindow* window = OpenNew();
  LibraryWindow* other = OpenNew();
  FillLibrary(*window, 2);
  FillLibrary(*other, 2);
  window->importFiles({Bitmap("pal8.bmp")});
  ASSERT_TRUE(window->document().isBusy());
  window->selectIndex(0);
  window->deleteImages();
  window->pasteImages();
  EXPECT_FALSE(window->saveLibrary());
  EXPECT_FALSE(DropFiles(window, {Bitmap("pal4.bmp")}));
  EXPECT_EQ(window->document().count(), 2);
  other->selectIndex(0);
  other->deleteImages();
  EXPECT_EQ(other->document().count(), 1);

  WaitForWork();
  EXPECT_EQ(window->document().count(), 3);
  window->deleteImages();
  EXPECT_EQ(window->document().count(), 2);
  EXPECT_TRUE(dialogs.Errors.isEmpty());
}

// Libraries dropped on the main window open in free slots; a refused one stays open, empty.
TEST_F(DropOnWindows, LibrariesDroppedOnTheMainWindowOpenInFreeSlots) {
  TempDir dir;
  const QString good = SaveLibraryOf(dir, "good.zil", 3);
  const QString bad = dir.Write("bad.zil", "not a library at all");

  ASSERT_TRUE(DropFiles(main.get(), {bad, good}));
  WaitForWork();
  ASSERT_EQ(dialogs.Errors.size(), 1);
  EXPECT_TRUE(dialogs.Errors[0].startsWith(bad + ": ")) << dialogs.Errors[0].toStdString();
  EXPECT_EQ(main->windowAt(0)->windowTitle(), bad + "-0");
  EXPECT_EQ(main->windowAt(0)->document().count(), 0);
  LibraryWindow* window = main->windowAt(1);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), good + "-1");
  EXPECT_EQ(window->document().count(), 3);
  EXPECT_FALSE(main->windowAt(2)->isVisible());
  EXPECT_EQ(Find<SpinField>(main.get(), "SpinFIndex")->Value(), 0);
}

// What `ziledit LIB...` does at start-up: each library in the next free slot, and one
// message naming those left over once all eight are taken.
TEST_F(DropOnWindows, LibrariesFromTheCommandLineFillFreeSlotsThenSaySoOnce) {
  TempDir dir;
  const QString a = SaveLibraryOf(dir, "a.zil", 1);
  const QString b = SaveLibraryOf(dir, "b.zil", 2);
  const QString missing = dir.File("missing.zil");
  main->openLibraries({a, missing, b});
  WaitForWork();
  EXPECT_EQ(main->windowAt(0)->document().count(), 1);
  EXPECT_EQ(main->windowAt(1)->windowTitle(), missing + "-1");
  EXPECT_EQ(main->windowAt(2)->document().count(), 2);
  EXPECT_EQ(main->windowAt(2)->windowTitle(), b + "-2");
  EXPECT_FALSE(main->windowAt(3)->isVisible());
  ASSERT_EQ(dialogs.Errors.size(), 1);
  EXPECT_TRUE(dialogs.Errors[0].startsWith(missing + ": ")) << dialogs.Errors[0].toStdString();

  for (int i = 0; i < 4; ++i) OpenNew();
  main->openLibraries({a, b, a});
  WaitForWork();
  EXPECT_EQ(main->windowAt(7)->windowTitle(), a + "-7");
  EXPECT_EQ(dialogs.Messages, QStringList{"All eight windows are in use: " + b + ", " + a + " were not opened"});

  // Open with every slot taken stays quiet, as before.
  dialogs.OpenAnswers = {QStringList{a}};
  main->chooseLibrary();
  EXPECT_EQ(dialogs.Messages.size(), 1);
}

}  // namespace
}  // namespace zil::ui::test
