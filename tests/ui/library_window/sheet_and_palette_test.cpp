// Sprite sheets, palette files and the palette remap through the real list window: the
// grid's context menu exports and remaps, a sheet's JSON file dropped on a window comes
// in as its frames, and each change is one step that undoes exactly.
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

#include "core/edits/palette_remap.h"
#include "core/formats/palette/palette_file.h"
#include "support/library_expectations.h"
#include "support/picture_files.h"
#include "ui/support/window_test_support.h"
#include "ui/widgets/spin_field.h"

namespace zil::ui::test {
namespace {

using zil::test_support::ExpectSameImages;
using zil::test_support::MakeEntry;
using zil::test_support::PatternPalette;

// The red, green and blue of every colour (the fourth byte is no colour).
void ExpectSameColours(const PaletteBytes& actual, const PaletteBytes& expected) {
  for (int i = 0; i < 256 * 4; ++i) {
    if (i % 4 != 3) {
      ASSERT_EQ(actual[i], expected[i]) << "colour " << i / 4;
    }
  }
}

// Three images of widths that need no row padding, with offsets and pixels of their
// own, and a palette of distinct colours.
class SheetAndPalette : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window = OpenNewWithThreeImages();
  }
  void Trigger(const char* name) { Find<QAction>(window, name)->trigger(); }

  LibraryWindow* window = nullptr;
  TempDir dir;
};

// Exported as a sheet (every image, as one cell is selected) and dropped on a new
// window, the images come back with their pixels, offsets and colours, as one step.
TEST_F(SheetAndPalette, AnExportedSheetDroppedOnAWindowComesBackAsOneStep) {
  window->document().appendEntries(Entries(ImageEntry{}));  // no pixels: no place on a sheet
  window->selectIndex(1);
  dialogs.SaveAnswers = {dir.File("walk.png")};
  Trigger("actExportSheet");
  EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("\n").toStdString();
  EXPECT_EQ(dialogs.FileRequests.back().Filter, "PNG|*.png");
  EXPECT_EQ(dialogs.Messages, QStringList{"Left out image 3: an image without pixels has no PNG file."});
  ASSERT_TRUE(QFileInfo::exists(dir.File("walk.json")));

  LibraryWindow* other = OpenNew();
  Find<SpinField>(other, "SpinTransparent")->SetValue(0);  // the indices as they are
  ASSERT_TRUE(DropFiles(other, {dir.File("walk.json")}));
  WaitForWork();
  EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("\n").toStdString();
  ImageLibrary expected = window->document().library();
  expected.RemoveRange(3, 1);
  ExpectSameImages(other->document().library(), expected);
  ExpectSameColours(other->document().palette(), window->document().palette());
  EXPECT_EQ(other->document().history().count(), 1);
  EXPECT_EQ(other->document().history().undoText(), "Import sprite sheet");
  other->document().undo();
  EXPECT_EQ(other->document().count(), 0);
}

// The column count asked for lays the sheet out; cancelling the question writes nothing.
TEST_F(SheetAndPalette, TheSheetTakesTheColumnsAskedFor) {
  dialogs.SaveAnswers = {dir.File("column.png"), dir.File("never.png")};
  dialogs.NumberAnswers = {1, std::nullopt};
  Trigger("actExportSheet");
  ASSERT_EQ(dialogs.NumberRequests.size(), 1u);
  EXPECT_EQ(dialogs.NumberRequests[0].Value, 0);    // near-square unless told
  EXPECT_EQ(dialogs.NumberRequests[0].Maximum, 3);  // every image, one cell being selected
  const QImage sheet(dir.File("column.png"));
  EXPECT_EQ(sheet.size(), QSize(12, 3 * 7));  // one column of cells as large as the largest image
  Trigger("actExportSheet");
  EXPECT_FALSE(QFileInfo::exists(dir.File("never.png")));
  EXPECT_FALSE(QFileInfo::exists(dir.File("never.json")));
  EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("\n").toStdString();
}

// The JSON file lists the frames or keys them by name, as chosen, and each frame lasts as
// long as the main window's velocity says; cancelling the choice writes nothing.
TEST_F(SheetAndPalette, TheSheetFormIsChosenAndFramesLastAsTheVelocitySays) {
  window->setVelocity(4);
  dialogs.SaveAnswers = {dir.File("hash.png"), dir.File("never.png")};
  dialogs.ChoiceAnswers = {1, std::nullopt};
  Trigger("actExportSheet");
  EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("\n").toStdString();
  ASSERT_EQ(dialogs.ChoiceRequests.size(), 1u);
  EXPECT_EQ(dialogs.ChoiceRequests[0].Choices.size(), 2);
  EXPECT_EQ(dialogs.ChoiceRequests[0].Current, 0);  // the list unless told
  QFile json(dir.File("hash.json"));
  ASSERT_TRUE(json.open(QIODevice::ReadOnly));
  const QByteArray text = json.readAll();
  EXPECT_TRUE(text.startsWith("{\"frames\": {\n \"hash_000000\": {")) << text.toStdString();
  EXPECT_TRUE(text.contains(R"("duration":250)")) << text.toStdString();

  Trigger("actExportSheet");
  EXPECT_FALSE(QFileInfo::exists(dir.File("never.png")));
  EXPECT_FALSE(QFileInfo::exists(dir.File("never.json")));
}

// A sheet with a bad frame is refused whole, named with its frame: no image, no colour
// and no step comes of it. Dropped among pictures it ends the run like any bad file.
TEST_F(SheetAndPalette, ARefusedSheetAddsNothing) {
  const QString sheet =
      dir.Write("bad.json", R"({"frames":[{"filename":"a","frame":{"x":0,"y":0,"w":4,"h":4}},)"
                            R"({"filename":"b","frame":{"x":4,"y":0,"w":0,"h":4}}],"meta":{"image":"bad.png"}})");
  const ImageLibrary before = window->document().library();
  ASSERT_TRUE(DropFiles(window, {sheet}));
  WaitForWork();
  ASSERT_EQ(dialogs.Errors.size(), 1);
  EXPECT_TRUE(dialogs.Errors[0].contains(sheet)) << dialogs.Errors[0].toStdString();
  EXPECT_TRUE(dialogs.Errors[0].contains("b")) << dialogs.Errors[0].toStdString();
  ExpectSameImages(window->document().library(), before);
  EXPECT_EQ(window->document().palette(), before.Palette);
  EXPECT_EQ(window->document().history().count(), 0);
}

// The picture dialog offers sheets beside pictures, and dropped files go in by their
// names as people number them.
TEST_F(SheetAndPalette, PicturesGoInInNaturalNameOrder) {
  // Bitmaps of widths 4, 8, 12, 16, named so that plain ordering would mix them up.
  const QStringList names{"Walk10.bmp", "walk2.bmp", "walk1.bmp", "walk02b.bmp"};
  const int widths[] = {16, 8, 4, 12};
  QStringList paths;
  for (int i = 0; i < 4; ++i) {
    const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(widths[i]) * 2, 1);
    paths << dir.File(names[i]);
    test_support::WriteBitmapFile8(Local(paths.back()), widths[i], 2, pixels.data(), widths[i], PaletteBytes{});
  }
  const int before = window->document().count();
  ASSERT_TRUE(DropFiles(window, paths));
  WaitForWork();
  ASSERT_EQ(window->document().count(), before + 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(window->document().library().At(before + i).Width, 4 * (i + 1)) << i;
  EXPECT_EQ(window->document().history().undoText(), "Add 4 images");

  window->addBitmaps();
  EXPECT_TRUE(dialogs.FileRequests.back().Filter.contains("*.json"));
}

// The palette goes out in the kind its name says; a name without one gets .pal.
TEST_F(SheetAndPalette, ExportPaletteWritesTheKindTheNameSays) {
  const struct {
    const char* name;
    const char* written;
    QByteArray start;
  } cases[] = {{"p.pal", "p.pal", "JASC-PAL"},
               {"p.gpl", "p.gpl", "GIMP Palette"},
               {"p.act", "p.act", ""},
               {"plain", "plain.pal", "JASC-PAL"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.SaveAnswers = {dir.File(c.name)};
    Trigger("actExportPalette");
    EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("\n").toStdString();
    QFile file(dir.File(c.written));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (c.start.isEmpty()) {
      EXPECT_EQ(bytes.size(), 768);
    }
    EXPECT_TRUE(bytes.startsWith(c.start));
    const PaletteColours colours = ReadPaletteColours(Local(dir.File(c.written)));
    EXPECT_EQ(colours.Count, 256);
    ExpectSameColours(WithColours(PaletteBytes{}, colours), window->document().palette());
  }
  EXPECT_TRUE(dialogs.FileRequests.back().Filter.contains("*.act"));
  EXPECT_EQ(window->document().history().count(), 0);  // an export is no edit
}

// An export names one file in its dialog, and a sheet writes its JSON file beside it:
// a file that is already there is replaced only when the user agrees, and a No leaves
// it as it was.
TEST_F(SheetAndPalette, ExportsAskBeforeReplacingAFile) {
  const struct {
    QWidget* owner;
    const char* action;
    const char* chosen;
    const char* existing;  // the file there already
  } cases[] = {{window, "actExportSheet", "sheet.png", "sheet.png"},
               {window, "actExportSheet", "beside.png", "beside.json"},
               {window, "actExportGif", "run.gif", "run.gif"},
               {window, "actExportPalette", "colours.pal", "colours.pal"},
               {window, "actExportOffsets", "offsets.txt", "offsets.txt"},
               {main.get(), "actExportAnimationGif", "layers.gif", "layers.gif"}};
  window->setFrameRange(FrameRange(0, 0, 2));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    const QString existing = dir.Write(c.existing, "keep");
    dialogs.Questions.clear();
    dialogs.SaveAnswers = {dir.File(c.chosen)};
    dialogs.Answers = {false};
    Find<QAction>(c.owner, c.action)->trigger();
    EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("\n").toStdString();
    ASSERT_EQ(dialogs.Questions.size(), 1);
    EXPECT_TRUE(dialogs.Questions[0].contains(existing)) << dialogs.Questions[0].toStdString();
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep");
    kept.close();

    dialogs.SaveAnswers = {dir.File(c.chosen)};
    dialogs.Answers = {true};
    Find<QAction>(c.owner, c.action)->trigger();
    EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("\n").toStdString();
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_NE(kept.readAll(), "keep");
  }
}

// The remap gives the core's palette and pixels as one step; undo gives back the
// exact pixels and colours, redo the remapped ones.
TEST_F(SheetAndPalette, RemapIsOneStepThatUndoesExactly) {
  const QString gimp = dir.Write("four.gpl", "GIMP Palette\n0 0 0\n250 10 10\n10 250 10\n10 10 250\n");
  const ImageLibrary original = window->document().library();
  ImageLibrary expected = original;
  RemapResult remap = RemappedLibrary(expected, ReadPaletteColours(Local(gimp)));
  ApplyRemap(expected, remap);

  dialogs.OpenAnswers = {QStringList{gimp}};
  Trigger("actRemapPalette");
  EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("\n").toStdString();
  EXPECT_TRUE(dialogs.FileRequests.back().Filter.contains("*.gpl"));
  ExpectSameImages(window->document().library(), expected);
  EXPECT_EQ(window->document().palette(), expected.Palette);
  EXPECT_EQ(window->document().history().count(), 1);
  EXPECT_EQ(window->document().history().undoText(), "Remap to palette");
  EXPECT_FALSE(window->document().isSaved());

  window->document().undo();
  ExpectSameImages(window->document().library(), original);
  EXPECT_EQ(window->document().palette(), original.Palette);
  EXPECT_TRUE(window->document().isSaved());
  window->document().redo();
  ExpectSameImages(window->document().library(), expected);
  EXPECT_EQ(window->document().palette(), expected.Palette);

  // A file that is no palette changes nothing and says why.
  dialogs.OpenAnswers = {QStringList{dir.Write("no.gpl", "GIMP Palette\n1 2\n")}};
  Trigger("actRemapPalette");
  EXPECT_EQ(dialogs.Errors.size(), 1);
  EXPECT_EQ(window->document().history().count(), 1);
}

}  // namespace
}  // namespace zil::ui::test
