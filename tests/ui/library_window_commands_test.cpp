// The image list window's file commands: save, add bitmaps, load palette, the progress
// gauge and the shortcuts.
#include <QAction>
#include <QFile>
#include <QLabel>

#include "core/palette_text.h"
#include "ui/progress_gauge.h"
#include "ui/spin_field.h"
#include "window_test_support.h"

namespace zil::ui::test {
namespace {

// Each test starts with one freshly shown list window from OpenNew, kept in `window`, and reaches
// into its members and buttons directly.
class ImageListCommands : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window = OpenNew();
  }
  // ZIL_TESTDATA_DIR is a string literal, so it joins the "/bmpsuite/g/" literal at compile time;
  // the file name is appended at run time.
  static QString Bitmap(const char* name) {
    return QString::fromUtf8(ZIL_TESTDATA_DIR "/bmpsuite/g/") + QString::fromUtf8(name);
  }
  LibraryWindow* window = nullptr;
};

TEST_F(ImageListCommands, SaveMarksSavedOnlyWhenTheFileWasWritten) {
  TempDir dir;
  FillLibrary(*window, 2);
  window->Library.Saved = false;

  // SaveAnswers is still empty here, so the save dialog comes back cancelled: the click returns
  // false, Saved stays false and no error is shown.
  EXPECT_FALSE(window->BtnSaveClick());  // cancelled
  EXPECT_FALSE(window->Library.Saved);
  EXPECT_TRUE(dialogs.Errors.isEmpty());
  EXPECT_EQ(dialogs.FileRequests.back().Filter, "ZIL(Zorvek Image Library)|*.zil|All Files|*.*");
  EXPECT_EQ(dialogs.FileRequests.back().DefaultSuffix, "ZIL");

  // The parent folders do not exist, so the write fails; the shown error must begin with the path
  // followed by ": ".
  const QString unwritable = dir.File("no/such/folder/x.zil");
  dialogs.SaveAnswers = {unwritable};
  EXPECT_FALSE(window->BtnSaveClick());
  EXPECT_FALSE(window->Library.Saved);
  ASSERT_EQ(dialogs.Errors.size(), 1);
  EXPECT_TRUE(dialogs.Errors[0].startsWith(unwritable + ": ")) << dialogs.Errors[0].toStdString();

  // The next dialog offers the name chosen last.
  dialogs.SaveAnswers = {dir.File("lib.zil")};
  // The dialog is offered the unwritable path from the failed attempt, so the last name chosen is
  // kept even when nothing was written.
  EXPECT_TRUE(window->BtnSaveClick());
  EXPECT_EQ(dialogs.FileRequests.back().InitialName, unwritable);
  EXPECT_TRUE(window->Library.Saved);
  EXPECT_TRUE(QFile::exists(dir.File("lib.ZIX")));
}

// The three answers are appended in the order chosen; the gauge must be hidden again and the
// status panel back at 60 once the import ends.
TEST_F(ImageListCommands, AddBitmapsAppendsEveryFileAndMarksUnsaved) {
  window->SelectIndex(0);
  dialogs.OpenAnswers = {QStringList{Bitmap("pal8.bmp"), Bitmap("pal8topdown.bmp"), Bitmap("pal8rle.bmp")}};
  window->BtnAddBmpClick();
  EXPECT_EQ(dialogs.FileRequests.back().InitialName, "*.bmp");
  EXPECT_TRUE(dialogs.FileRequests.back().Multiple);
  ASSERT_EQ(window->Library.Count(), 3);
  EXPECT_EQ(window->Library.At(0).PX, 7);
  EXPECT_EQ(window->Library.At(0).PY, -44);
  EXPECT_FALSE(window->Library.Saved);
  EXPECT_FALSE(window->ggProgress->isVisible());
  EXPECT_EQ(window->pnlStatus->height(), 60);

  // Cancelling still counts as a change.
  window->Library.Saved = true;
  // OpenAnswers is used up, so this dialog is cancelled, yet Saved is still cleared.
  window->BtnAddBmpClick();
  EXPECT_EQ(window->Library.Count(), 3);
  EXPECT_FALSE(window->Library.Saved);
}

// A failing file ends the run; what came before stays, laid out, marked unsaved.
TEST_F(ImageListCommands, AnErrorMidImportKeepsEarlierImagesAndNamesTheFile) {
  TempDir dir;
  const QString broken = dir.Write("broken.bmp", "XX not a bitmap file");
  // A 500-wide cell leaves one column, so the grid has count / 1 + 1 rows: one image imported
  // gives 2 rows, which shows the grid was laid out before the exception left the click.
  window->SpinWidth->SetValue(500);  // one column: every image adds a row

  dialogs.OpenAnswers = {QStringList{Bitmap("pal8.bmp"), broken, Bitmap("pal8.bmp")}};
  // The exception leaves BtnAddBmpClick itself; the third file is never read, so only the first
  // image remains.
  try {
    window->BtnAddBmpClick();
    ADD_FAILURE() << "no error";
  } catch (const std::exception& error) {
    EXPECT_EQ(QString::fromUtf8(error.what()), broken + ": DIB is invalid");
  }
  EXPECT_EQ(window->Library.Count(), 1);
  EXPECT_EQ(window->ImgGrid->RowCount(), 2);
  EXPECT_FALSE(window->ggProgress->isVisible());
  EXPECT_EQ(window->pnlStatus->height(), 60);
  EXPECT_FALSE(window->Library.Saved);
}

TEST_F(ImageListCommands, AnUnreadablePaletteFileIsReportedInAPlainMessage) {
  TempDir dir;
  // A marker value: a failed load must leave the palette exactly as it was.
  window->Library.Palette[0] = 7;
  dialogs.OpenAnswers = {QStringList{dir.File("missing.pal")}};
  window->BtnLoadPaletteClick();
  EXPECT_EQ(dialogs.FileRequests.back().InitialName, "*.pal");
  ASSERT_EQ(dialogs.Messages.size(), 1);
  EXPECT_EQ(dialogs.Messages[0],
            QString::fromStdString(PaletteUnreadableMessage(dir.File("missing.pal").toStdString())));
  EXPECT_EQ(window->Library.Palette[0], 7);

  // The first of several chosen files is read; the saved flag is not touched.
  const QString pal = dir.Write("a.pal", "x\ny\nz\n255 128 0\n");
  dialogs.OpenAnswers = {QStringList{pal, dir.File("missing.pal")}};
  window->BtnLoadPaletteClick();
  EXPECT_EQ(window->Library.Palette[2], 255);
  EXPECT_EQ(window->Library.Palette[1], 128);
  // Still one message: the second, missing file is never opened, so it reports nothing.
  EXPECT_EQ(dialogs.Messages.size(), 1);
  EXPECT_TRUE(window->Library.Saved);
}

TEST_F(ImageListCommands, GaugeGrowsThePanelAndKeepsProgressInRange) {
  EXPECT_EQ(window->pnlStatus->height(), 60);
  // Beginning the gauge raises the panel's maximum height from 60 to 89 and shows the gauge.
  window->ProgressBegin(0, 149);
  EXPECT_EQ(window->pnlStatus->maximumHeight(), 89);
  EXPECT_TRUE(window->ggProgress->isVisible());
  // 100 of the range 0..149 is 100 * 100 / 149 = 67.1, shown as 67 percent.
  window->ProgressStep(100);
  EXPECT_EQ(window->ggProgress->PercentDone(), 67);
  // A second step of 100 would reach 200; the progress is held at the range's top, 149, which is
  // 100 percent.
  window->ProgressStep(100);
  EXPECT_EQ(window->ggProgress->Progress(), 149);
  EXPECT_EQ(window->ggProgress->PercentDone(), 100);
  window->ProgressEnd();
  EXPECT_EQ(window->pnlStatus->maximumHeight(), 60);
  EXPECT_FALSE(window->ggProgress->isVisible());

  // A standalone gauge: SetProgress keeps the value inside [min, max], and an empty range (0, -1)
  // reports 0 progress and 0 percent.
  ProgressGauge gauge;
  gauge.SetRange(0, -1);  // an empty library's range
  gauge.SetProgress(100);
  EXPECT_EQ(gauge.Progress(), 0);
  EXPECT_EQ(gauge.PercentDone(), 0);
  gauge.SetRange(10, 20);
  gauge.SetProgress(-5);
  EXPECT_EQ(gauge.Progress(), 10);
}

// Each action must carry its key sequence with a WindowShortcut context and belong to this
// window's actions, because Qt only fires such a shortcut while the widget holding the action is
// in the active window.
TEST_F(ImageListCommands, ShortcutsAreActionsOfThisWindowOnly) {
  const struct {
    QAction* action;
    const char* keys;
  } cases[] = {{window->actOpen, "Ctrl+O"},  {window->actSave, "Ctrl+S"}, {window->actLoadPalette, "Ctrl+A"},
               {window->actCut, "Ctrl+X"},   {window->actCopy, "Ctrl+C"}, {window->actPaste, "Ctrl+V"},
               {window->actDelete, "Ctrl+D"}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.action->shortcut().toString(), c.keys);
    EXPECT_EQ(c.action->shortcutContext(), Qt::WindowShortcut);
    EXPECT_TRUE(window->actions().contains(c.action));
  }
  // Ctrl+O adds bitmaps: it asks for "*.bmp" files.
  window->actOpen->trigger();
  EXPECT_EQ(dialogs.FileRequests.back().InitialName, "*.bmp");
}

}  // namespace
}  // namespace zil::ui::test
