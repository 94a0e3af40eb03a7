// The image list window's file commands: save, add bitmaps, load palette, the progress
// gauge and the shortcuts.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>
#include <cstdlib>

#include "core/formats/library/library_file.h"
#include "core/formats/palette/palette_text.h"
#include "ui/support/window_test_support.h"
#include "ui/widgets/progress_gauge.h"
#include "ui/widgets/spin_field.h"

namespace zil::ui::test {
namespace {

class ImageListCommands : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window = OpenNew();
  }
  static QString Bitmap(const char* name) {
    return QString::fromUtf8(ZIL_TESTDATA_DIR "/bmpsuite/g/") + QString::fromUtf8(name);
  }
  LibraryWindow* window = nullptr;
};

TEST_F(ImageListCommands, SaveMarksSavedOnlyWhenTheFileWasWritten) {
  TempDir dir;
  FillLibrary(*window, 2);
  window->document().markChanged();

  EXPECT_FALSE(window->saveLibrary());  // cancelled
  EXPECT_FALSE(window->document().isSaved());
  EXPECT_TRUE(dialogs.Errors.isEmpty());
  EXPECT_EQ(dialogs.FileRequests.back().Filter, "ZIL(Zorvek Image Library)|*.zil|All Files|*.*");
  EXPECT_EQ(dialogs.FileRequests.back().DefaultSuffix, "ZIL");

  const QString unwritable = dir.File("no/such/folder/x.zil");
  dialogs.SaveAnswers = {unwritable};
  EXPECT_TRUE(window->saveLibrary());  // the save runs on the worker
  WaitForWork();
  EXPECT_FALSE(window->document().isSaved());
  ASSERT_EQ(dialogs.Errors.size(), 1);
  EXPECT_TRUE(dialogs.Errors[0].startsWith(unwritable + ": ")) << dialogs.Errors[0].toStdString();

  // The dialog offers the name chosen in the save before, written or not.
  dialogs.SaveAnswers = {dir.File("lib.zil")};
  EXPECT_TRUE(window->saveLibrary());
  EXPECT_EQ(dialogs.FileRequests.back().InitialName, unwritable);
  WaitForWork();
  EXPECT_TRUE(window->document().isSaved());
  EXPECT_TRUE(QFile::exists(dir.File("lib.ZIX")));
  EXPECT_FALSE(window->saveLibrary());
  EXPECT_EQ(dialogs.FileRequests.back().InitialName, dir.File("lib.zil"));
}

// Saving under a name whose index file is another library's asks (default No), and No
// keeps both files of that library.
TEST_F(ImageListCommands, SavingOverAnotherLibrarysIndexAsksFirst) {
  TempDir dir;
  FillLibrary(*window, 2);
  dialogs.SaveAnswers = {dir.File("ten.zil")};
  ASSERT_TRUE(window->saveLibrary());
  WaitForWork();
  const test_support::Bytes index = test_support::ReadAll(dir.File("ten.ZIX").toStdString());
  FillLibrary(*window, 1);

  dialogs.SaveAnswers = {dir.File("ten.zil.old.zil")};
  dialogs.Answers = {false};
  EXPECT_FALSE(window->saveLibrary());
  ASSERT_EQ(dialogs.Questions.size(), 1);
  EXPECT_EQ(dialogs.Questions[0],
            dir.File("ten.ZIX") + " is the index file of " + dir.File("ten.zil") + ".\nDo you want to replace it?");
  EXPECT_EQ(dialogs.QuestionDefaults, std::vector<DefaultButton>{DefaultButton::No});
  EXPECT_FALSE(QFile::exists(dir.File("ten.zil.old.zil")));
  EXPECT_EQ(test_support::ReadAll(dir.File("ten.ZIX").toStdString()), index);

  dialogs.SaveAnswers = {dir.File("ten.zil.old.zil")};
  dialogs.Answers = {true};
  EXPECT_TRUE(window->saveLibrary());
  WaitForWork();
  EXPECT_TRUE(QFile::exists(dir.File("ten.zil.old.zil")));
}

// A window given a new library offers the name of its previous save; saving over a
// file that is not the library's own asks first, and No keeps that file.
TEST_F(ImageListCommands, SavingOverAnotherLibraryAsksFirst) {
  TempDir dir;
  const QString first = dir.File("first.zil");
  FillLibrary(*window, 2);
  dialogs.SaveAnswers = {first};
  window->saveLibrary();
  WaitForWork();
  window->close();
  ASSERT_FALSE(window->isVisible());

  LibraryWindow* reused = OpenNew();
  ASSERT_EQ(reused, window);
  FillLibrary(*reused, 1);
  dialogs.SaveAnswers = {first};
  dialogs.Answers = {false};
  EXPECT_FALSE(reused->saveLibrary());
  EXPECT_EQ(dialogs.FileRequests.back().InitialName, first);
  ASSERT_EQ(dialogs.Questions.size(), 1);
  EXPECT_TRUE(dialogs.Questions[0].contains(first));
  EXPECT_EQ(dialogs.QuestionDefaults, std::vector<DefaultButton>{DefaultButton::No});
  ImageLibrary onDisk;
  ASSERT_NO_THROW(LoadLibrary(first.toStdString(), onDisk, nullptr));
  EXPECT_EQ(onDisk.Count(), 2);

  dialogs.SaveAnswers = {first};
  dialogs.Answers = {true};
  EXPECT_TRUE(reused->saveLibrary());
  WaitForWork();
  ASSERT_NO_THROW(LoadLibrary(first.toStdString(), onDisk, nullptr));
  EXPECT_EQ(onDisk.Count(), 1);
  // Its own file is saved over without a question.
  dialogs.SaveAnswers = {first};
  EXPECT_TRUE(reused->saveLibrary());
  WaitForWork();
  EXPECT_EQ(dialogs.Questions.size(), 2);
}

// The dialog starts empty and then offers the name chosen in this window's save before,
// never the file the library was opened from.
TEST_F(ImageListCommands, SaveOffersTheNameOfThisWindowsPreviousSaveNotTheOpenedFile) {
  TempDir dir;
  ImageLibrary library;
  library.Append(SolidEntry(8, 4));
  const QString opened = dir.File("opened.zil");
  ASSERT_NO_THROW(SaveLibrary(opened.toStdString(), library));
  LibraryWindow* loaded = main->firstFreeWindow();
  ASSERT_TRUE(main->openLibrary(opened));
  WaitForWork();
  ASSERT_EQ(loaded->document().count(), 1);

  const QString chosen = dir.File("chosen.zil");
  dialogs.SaveAnswers = {chosen};
  EXPECT_TRUE(loaded->saveLibrary());
  EXPECT_EQ(dialogs.FileRequests.back().InitialName, "");
  WaitForWork();
  EXPECT_TRUE(QFile::exists(chosen));

  dialogs.SaveAnswers = {QString()};
  EXPECT_FALSE(loaded->saveLibrary());
  EXPECT_EQ(dialogs.FileRequests.back().InitialName, chosen);

  // Another library opened in the same window keeps the name of the window's save.
  loaded->close();
  ASSERT_TRUE(main->openLibrary(opened));
  WaitForWork();
  EXPECT_FALSE(loaded->saveLibrary());
  EXPECT_EQ(dialogs.FileRequests.back().InitialName, chosen);
  EXPECT_TRUE(dialogs.Questions.isEmpty());
}

TEST_F(ImageListCommands, AddBitmapsAppendsEveryFileAndMarksUnsaved) {
  window->selectIndex(0);
  dialogs.OpenAnswers = {QStringList{Bitmap("pal8.bmp"), Bitmap("pal8topdown.bmp"), Bitmap("pal8rle.bmp")}};
  window->addBitmaps();
  WaitForWork();
  EXPECT_EQ(dialogs.FileRequests.back().InitialName, "*.bmp");
  EXPECT_TRUE(dialogs.FileRequests.back().Multiple);
  ASSERT_EQ(window->document().count(), 3);
  EXPECT_EQ(window->document().library().At(0).PX, 7);
  EXPECT_EQ(window->document().library().At(0).PY, -44);
  EXPECT_FALSE(window->document().isSaved());
  EXPECT_FALSE(Find<ProgressGauge>(window, "ggProgress")->isVisible());
  EXPECT_EQ(Find<QWidget>(window, "pnlStatus")->height(), 60);

  // Cancelling still counts as a change.
  window->document().setSaved(true);
  window->addBitmaps();
  EXPECT_EQ(window->document().count(), 3);
  EXPECT_FALSE(window->document().isSaved());
}

// A failing file ends the run; what came before stays, laid out, marked unsaved.
TEST_F(ImageListCommands, AnErrorMidImportKeepsEarlierImagesAndNamesTheFile) {
  TempDir dir;
  const QString broken = dir.Write("pal8b.bmp", "XX not a bitmap file");  // second by name
  Find<SpinField>(window, "SpinWidth")->SetValue(500);                    // one column: every image adds a row

  dialogs.OpenAnswers = {QStringList{Bitmap("pal8topdown.bmp"), broken, Bitmap("pal8.bmp")}};
  window->addBitmaps();
  WaitForWork();
  EXPECT_EQ(dialogs.Errors, QStringList{broken + ": DIB is invalid."});
  EXPECT_EQ(window->document().count(), 1);
  EXPECT_EQ(Find<ImageGrid>(window, "ImgGrid")->RowCount(), 2);
  EXPECT_FALSE(Find<ProgressGauge>(window, "ggProgress")->isVisible());
  EXPECT_EQ(Find<QWidget>(window, "pnlStatus")->height(), 60);
  EXPECT_FALSE(window->document().isSaved());
}

TEST_F(ImageListCommands, APaletteFileIsOneStepAndAnUnreadableOneIsReported) {
  TempDir dir;
  PaletteBytes palette{};
  palette[0] = 7;
  window->document().replacePalette(palette);
  dialogs.OpenAnswers = {QStringList{dir.File("missing.pal")}};
  window->loadPalette();
  EXPECT_EQ(dialogs.FileRequests.back().InitialName, "*.pal");
  ASSERT_EQ(dialogs.Messages.size(), 1);
  EXPECT_EQ(dialogs.Messages[0],
            QString::fromStdString(PaletteUnreadableMessage(dir.File("missing.pal").toStdString())));
  EXPECT_EQ(window->document().palette()[0], 7);

  // The first of several chosen files is read, as one step that marks the library
  // changed; undoing it brings back the colours and the saved state.
  window->document().setSaved(true);
  const QString pal = dir.Write("a.pal", "x\ny\nz\n255 128 0\n");
  dialogs.OpenAnswers = {QStringList{pal, dir.File("missing.pal")}};
  QSignalSpy repaints(&window->document(), &LibraryDocument::paletteChanged);
  window->loadPalette();
  EXPECT_EQ(window->document().palette()[2], 255);
  EXPECT_EQ(window->document().palette()[1], 128);
  EXPECT_EQ(dialogs.Messages.size(), 1);
  EXPECT_FALSE(window->document().isSaved());
  EXPECT_EQ(repaints.size(), 1);
  EXPECT_EQ(Find<QToolButton>(window, "btnUndo")->toolTip(), "Undo Load palette");
  window->document().undo();
  EXPECT_EQ(window->document().palette()[0], 7);
  EXPECT_EQ(window->document().palette()[2], 0);
  EXPECT_TRUE(window->document().isSaved());

  // Other kinds of palette file are told by their content; a bad one says where it is bad.
  dialogs.OpenAnswers = {QStringList{dir.Write("b.gpl", "GIMP Palette\n# sky\n1 2 3 Navy\n")}};
  window->loadPalette();
  EXPECT_EQ(window->document().palette()[2], 1);
  EXPECT_EQ(window->document().palette()[0], 3);
  const QString bad = dir.Write("bad.gpl", "GIMP Palette\n1 2\n");
  dialogs.OpenAnswers = {QStringList{bad}};
  window->loadPalette();
  ASSERT_EQ(dialogs.Messages.size(), 2);
  EXPECT_TRUE(dialogs.Messages[1].startsWith(bad + ": line 2: ")) << dialogs.Messages[1].toStdString();
  EXPECT_EQ(window->document().palette()[2], 1);

  // A palette of more than 256 colours loads its first 256 and says so.
  QByteArray many = "GIMP Palette\n";
  for (int i = 0; i < 257; ++i) many += "5 6 7\n";
  const QString large = dir.Write("many.gpl", many);
  dialogs.OpenAnswers = {QStringList{large}};
  window->loadPalette();
  EXPECT_EQ(window->document().palette()[2], 5);
  ASSERT_EQ(dialogs.Messages.size(), 3);
  EXPECT_EQ(dialogs.Messages[2], large + ": the GIMP palette has 257 colours; the first 256 are read");
}

TEST_F(ImageListCommands, GaugeGrowsThePanelAndKeepsProgressInRange) {
  EXPECT_EQ(Find<QWidget>(window, "pnlStatus")->height(), 60);
  // The gauge follows the progress the document's jobs report.
  LibraryFileJobs& jobs = window->jobs();
  emit jobs.progressStarted(0, 149);
  EXPECT_EQ(Find<QWidget>(window, "pnlStatus")->maximumHeight(), 89);
  EXPECT_TRUE(Find<ProgressGauge>(window, "ggProgress")->isVisible());
  emit jobs.progressAdvanced(100);
  EXPECT_EQ(Find<ProgressGauge>(window, "ggProgress")->percentDone(), 67);
  emit jobs.progressAdvanced(100);
  EXPECT_EQ(Find<ProgressGauge>(window, "ggProgress")->progress(), 149);
  EXPECT_EQ(Find<ProgressGauge>(window, "ggProgress")->percentDone(), 100);
  emit jobs.progressEnded();
  EXPECT_EQ(Find<QWidget>(window, "pnlStatus")->maximumHeight(), 60);
  EXPECT_FALSE(Find<ProgressGauge>(window, "ggProgress")->isVisible());

  ProgressGauge gauge;
  gauge.setRange(0, -1);  // an empty library's range
  gauge.setProgress(100);
  EXPECT_EQ(gauge.progress(), 0);
  EXPECT_EQ(gauge.percentDone(), 0);
  gauge.setRange(10, 20);
  gauge.setProgress(-5);
  EXPECT_EQ(gauge.progress(), 10);
}

TEST_F(ImageListCommands, ShortcutsAreActionsOfThisWindowOnly) {
  const struct {
    QAction* action;
    const char* keys;
  } cases[] = {{Find<QAction>(window, "actOpen"), "Ctrl+O"},        {Find<QAction>(window, "actSave"), "Ctrl+S"},
               {Find<QAction>(window, "actLoadPalette"), "Ctrl+A"}, {Find<QAction>(window, "actCut"), "Ctrl+X"},
               {Find<QAction>(window, "actCopy"), "Ctrl+C"},        {Find<QAction>(window, "actPaste"), "Ctrl+V"},
               {Find<QAction>(window, "actDelete"), "Ctrl+D"}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.action->shortcut().toString(), c.keys);
    EXPECT_EQ(c.action->shortcutContext(), Qt::WindowShortcut);
    EXPECT_TRUE(window->actions().contains(c.action));
  }
  // Ctrl+O adds bitmaps: it asks for "*.bmp" files.
  Find<QAction>(window, "actOpen")->trigger();
  EXPECT_EQ(dialogs.FileRequests.back().InitialName, "*.bmp");
}

// Tab goes through the controls as they stand on the screen: the tool bar's buttons,
// the transparent index, the cell size, Stretch Draw, the added tool buttons, then the
// grid.
TEST_F(ImageListCommands, TabGoesFromTheToolBarThroughTheBandsToTheGrid) {
  QStringList order;
  for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
    if (w->focusPolicy() != Qt::NoFocus && !w->objectName().startsWith(QStringLiteral("qt_"))) order << w->objectName();
  }
  EXPECT_EQ(order, (QStringList{"btnAddBmp", "btnSave", "btnLoadPalette", "btnCut", "btnCopy", "btnPaste", "btnDelete",
                                "SpinTransparent", "SpinWidth", "SpinHeight", "CkStretch", "btnExport", "btnUndo",
                                "btnRedo", "ImgGrid"}));
}

// The designed bands stand where the form puts them, in two rows: the tool bar, the
// transparent index and the slot digit; the cell size and Stretch Draw. The tool buttons
// added to the designed ones follow Stretch Draw, and the grid starts below the rows.
TEST_F(ImageListCommands, TheBandsStandWhereTheFormPutsThemAndAddedButtonsFollow) {
  const QWidget* bar = Find<QWidget>(window, "ControlBar1");
  const auto at = [bar](const QWidget* control) { return control->mapTo(bar, QPoint(0, 0)); };
  const struct {
    const char* control;
    QPoint designed;
  } bands[] = {{"btnAddBmp", {11, 2}},
               {"Panel1", {221, 2}},
               {"Label1", {329, 2}},
               {"pnlSize", {11, 34}},
               {"pnlStretch", {219, 34}}};
  constexpr int kStyleRoom = 8;  // the grips and margins the style draws around a band
  for (const auto& band : bands) {
    SCOPED_TRACE(band.control);
    const QPoint place = at(Find<QWidget>(window, band.control));
    EXPECT_LE(std::abs(place.x() - band.designed.x()), kStyleRoom) << place.x();
    EXPECT_LE(std::abs(place.y() - band.designed.y()), kStyleRoom) << place.y();
  }
  const QWidget* stretch = Find<QWidget>(window, "pnlStretch");
  for (const char* added : {"btnExport", "btnUndo", "btnRedo"}) {
    SCOPED_TRACE(added);
    const QWidget* button = Find<QWidget>(window, added);
    EXPECT_TRUE(button->isVisible());
    EXPECT_GE(at(button).x(), at(stretch).x() + stretch->width());
    EXPECT_LE(at(button).x() + button->width(), bar->width());
    EXPECT_LE(std::abs(at(button).y() - at(stretch).y()), kStyleRoom);
  }
  EXPECT_LT(at(Find<QWidget>(window, "ImgGrid")).y(), 34 + 32 + kStyleRoom);
}

}  // namespace
}  // namespace zil::ui::test
