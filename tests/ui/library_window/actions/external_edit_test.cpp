// Edit externally: the current image written as an indexed PNG for another program,
// and every save of that file taken back as one step of the history, through a launcher
// that records what it would open and starts nothing.
#include <sys/stat.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QTest>
#include <algorithm>
#include <functional>

#include "core/formats/png/png_file.h"
#include "support/library_builders.h"
#include "support/library_expectations.h"
#include "support/picture_files.h"
#include "ui/library_window/actions/external_edit_action.h"
#include "ui/library_window/actions/external_edit_session.h"
#include "ui/library_window/actions/picture_launcher.h"
#include "ui/support/window_test_support.h"

namespace zil::ui::test {
namespace {

using zil::test_support::ExpectSameImages;
using zil::test_support::MakeEntry;
using zil::test_support::ReadAll;

class RecordingLauncher : public PictureLauncher {
 public:
  QStringList Opened;
  QString Problem;  // what open answers
  QString open(const QString& file) override {
    Opened << file;
    return Problem;
  }
};

// Long enough for a save to be read, and for a broken one to be looked at twice.
constexpr int kSettled = 3 * ExternalEditSession::kQuietMilliseconds + 900;

class ExternalEdit : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    SetLauncher(&launcher);
    window = OpenNewWithThreeImages();
  }
  void TearDown() override {
    SetLauncher(nullptr);
    WindowTest::TearDown();
  }

  // Edit externally on image `index`, giving the file written for it.
  QString EditImage(int index) {
    window->selectIndex(index);
    Find<QAction>(window, "actEditExternally")->trigger();
    EXPECT_FALSE(launcher.Opened.isEmpty());
    return launcher.Opened.isEmpty() ? QString() : launcher.Opened.back();
  }
  // What another program saving `entry` (with the library's palette) to `file` does:
  // a new file renamed over the old one.
  void SaveAs(const QString& file, const ImageEntry& entry, std::optional<PngGrab> grab = std::nullopt) {
    test_support::WritePngFile8(Local(file), entry.Width, entry.Height, entry.Pixels.data(), RowStride(entry.Width),
                                window->document().palette(), grab);
  }
  // Waits until the history holds `steps` steps; false when it does not in time.
  bool WaitForSteps(int steps) {
    return QTest::qWaitFor([&] { return window->document().history().count() == steps; }, 5000);
  }
  const ImageEntry& Image(int index) { return window->document().library().At(index); }

  RecordingLauncher launcher;
  LibraryWindow* window = nullptr;
};

TEST_F(ExternalEdit, WritesTheImageAsAnIndexedPngWithItsPaletteTransparencyAndOffsets) {
  const QString file = EditImage(1);
  EXPECT_EQ(QFileInfo(file).fileName(), "New-00001.png");
  const ImageEntry& entry = Image(1);
  const test_support::Bytes bytes = ReadAll(Local(file));
  PngReader reader(bytes);
  ASSERT_TRUE(reader.Indexed());
  EXPECT_EQ(reader.Width(), entry.Width);
  EXPECT_EQ(reader.Height(), entry.Height);
  ASSERT_TRUE(reader.Grab().has_value());
  EXPECT_EQ(*reader.Grab(), (PngGrab{-entry.PX, -entry.PY}));
  ASSERT_TRUE(reader.ColourAlphas().has_value());
  EXPECT_EQ((*reader.ColourAlphas())[0], 0);
  EXPECT_EQ((*reader.ColourAlphas())[52], 255);
  for (int i = 0; i < 256 * 4; i += 4) {
    ASSERT_EQ(reader.Colours()[i], window->document().palette()[i]) << i;     // blue
    ASSERT_EQ(reader.Colours()[i + 2], window->document().palette()[i + 2]);  // red
  }
  std::vector<std::uint8_t> row(reader.RowBytes());
  for (int y = 0; y < reader.Height(); ++y) {
    reader.ReadRow(row.data());
    const std::uint8_t* stored = entry.Pixels.data() + (entry.Height - 1 - y) * RowStride(entry.Width);
    ASSERT_TRUE(std::equal(row.begin(), row.end(), stored)) << "row " << y;
  }
  EXPECT_EQ(Find<QLabel>(window, "lblNote")->text(), "Editing externally: image 1");
  EXPECT_TRUE(window->document().isSaved());
}

// The file is named after the library whatever its name holds; a long one is cut short,
// since a file name holds 255 bytes at most.
TEST_F(ExternalEdit, TheFileIsNamedAfterTheLibraryWhateverItsNameHolds) {
  const QString longName(200, QChar(0xAC00));
  const std::pair<QString, QString> names[] = {{"sprites %1 of %2.zil", "sprites %1 of %2-00000.png"},
                                               {"걷기 동작.zil", "걷기 동작-00000.png"},
                                               {longName + ".zil", longName.left(60) + "-00000.png"}};
  for (const auto& [library, picture] : names) {
    window->document().markWritten(QDir::tempPath() + "/" + library, std::nullopt);
    const QString file = EditImage(0);
    EXPECT_EQ(QFileInfo(file).fileName(), picture);
    EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
    EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("\n").toStdString();
    Find<QAction>(window, "actStopExternalEdit")->trigger();
    launcher.Opened.clear();
  }
}

TEST_F(ExternalEdit, EverySaveIsOneStepKeepingTheOffsetsAndAnUnchangedFileNone) {
  const QString file = EditImage(1);
  const ImageLibrary original = window->document().library();
  const ImageEntry first = MakeEntry(16, 6, 0, 0, 40);
  SaveAs(file, first, PngGrab{-original.At(1).PX, -original.At(1).PY});  // the grAb carried along
  ASSERT_TRUE(WaitForSteps(1));
  EXPECT_EQ(window->document().history().undoText(), "Edit image 1 externally");
  ExpectSameImages(window->document().library(),
                   test_support::MakeLibrary(
                       {original.At(0), MakeEntry(16, 6, original.At(1).PX, original.At(1).PY, 40), original.At(2)}));
  EXPECT_EQ(Image(1).PX, original.At(1).PX);
  EXPECT_EQ(Image(1).PY, original.At(1).PY);

  // The second save written in place, without a grAb chunk.
  const ImageEntry second = MakeEntry(4, 2, 0, 0, 90);
  {
    QFile inPlace(file);
    ASSERT_TRUE(inPlace.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const std::vector<std::uint8_t> bytes =
        EncodePng8(second.Width, second.Height, second.Pixels.data(), 4, window->document().palette());
    inPlace.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  }
  ASSERT_TRUE(WaitForSteps(2));
  EXPECT_EQ(Image(1).Width, 4);
  EXPECT_EQ(Image(1).PX, original.At(1).PX);

  // The same content again, and another content drawing what the image holds: no step.
  const QByteArray same = [&] {
    QFile read(file);
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
  }();
  QFile::remove(file);
  {
    QFile again(file);
    ASSERT_TRUE(again.open(QIODevice::WriteOnly));
    again.write(same);
  }
  SaveAs(file, second, PngGrab{-original.At(1).PX, -original.At(1).PY});
  QTest::qWait(kSettled);
  EXPECT_EQ(window->document().history().count(), 2);

  window->document().undo();
  EXPECT_EQ(Image(1).Width, 16);
  window->document().undo();
  ExpectSameImages(window->document().library(), original);
  EXPECT_TRUE(window->document().isSaved());
  window->document().redo();
  window->document().redo();
  EXPECT_EQ(Image(1).Width, 4);
  EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("\n").toStdString();
}

TEST_F(ExternalEdit, AGrabTheOtherProgramMovedSetsTheOffsets) {
  const QString file = EditImage(0);
  window->document().setOffsets(0, 10, 11);                 // moved here meanwhile
  SaveAs(file, MakeEntry(8, 5, 0, 0, 60), PngGrab{-3, 2});  // as written: offsets stay
  ASSERT_TRUE(WaitForSteps(1));
  EXPECT_EQ(OffsetsIn(window->document())[0], std::make_pair(10, 11));
  SaveAs(file, MakeEntry(8, 5, 0, 0, 61), PngGrab{5, -6});  // moved there
  ASSERT_TRUE(WaitForSteps(2));
  EXPECT_EQ(OffsetsIn(window->document())[0], std::make_pair(-5, 6));
}

TEST_F(ExternalEdit, ABrokenSaveGivesOneMessageAndChangesNothingThenTheNextSaveWorks) {
  const QString file = EditImage(2);
  const ImageLibrary original = window->document().library();
  const test_support::Bytes good = ReadAll(Local(file));
  const std::pair<QByteArray, QString> saves[] = {
      {QByteArray(reinterpret_cast<const char*>(good.data()), 40), "the PNG file is damaged"},
      {QByteArray("not a picture"), "not a PNG file"},
      {QByteArray(""), "the file is empty"}};
  for (const auto& [broken, reason] : saves) {
    dialogs.Errors.clear();
    QFile::remove(file);
    {
      QFile write(file);
      ASSERT_TRUE(write.open(QIODevice::WriteOnly));
      write.write(broken);
    }
    QTest::qWait(kSettled);
    ASSERT_EQ(dialogs.Errors.size(), 1) << broken.toStdString();
    EXPECT_TRUE(dialogs.Errors[0].contains(QFileInfo(file).fileName())) << dialogs.Errors[0].toStdString();
    EXPECT_TRUE(dialogs.Errors[0].startsWith("Image 2 was not replaced")) << dialogs.Errors[0].toStdString();
    EXPECT_TRUE(dialogs.Errors[0].contains(reason)) << dialogs.Errors[0].toStdString();
    ExpectSameImages(window->document().library(), original);
    EXPECT_EQ(window->document().history().count(), 0);
  }
  SaveAs(file, MakeEntry(12, 2, 0, 0, 70));
  ASSERT_TRUE(WaitForSteps(1));
  EXPECT_EQ(Image(2).Width, 12);
  EXPECT_EQ(dialogs.Errors.size(), 1);
}

// The user stops the editing while the message of a broken save is up (a real box runs
// events): the session that shows it ends under it without harm.
TEST_F(ExternalEdit, StoppingWhileABrokenSaveIsReportedEndsTheSession) {
  const QString file = EditImage(1);
  dialogs.WhileErrorShows = [&] { Find<QAction>(window, "actStopExternalEdit")->trigger(); };
  QFile::remove(file);
  {
    QFile write(file);
    ASSERT_TRUE(write.open(QIODevice::WriteOnly));
    write.write("not a picture");
  }
  QTest::qWait(kSettled);
  dialogs.WhileErrorShows = nullptr;
  EXPECT_EQ(dialogs.Errors.size(), 1);
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(file).path()));
  EXPECT_FALSE(Find<QLabel>(window, "lblNote")->isVisibleTo(window));
  EXPECT_EQ(window->document().history().count(), 0);
}

// What takes the file's place and is no file a picture can come from is named for what it
// is: a named pipe (never opened for reading, which would wait for a writer) and a file
// larger than any picture.
TEST_F(ExternalEdit, AFileThatCannotHoldAPictureIsNamedForWhatItIs) {
  const QString file = EditImage(0);
  const ImageLibrary original = window->document().library();
  const std::pair<std::function<void()>, QString> saves[] = {
      {[&] { ASSERT_EQ(mkfifo(Local(file).c_str(), 0600), 0); }, "not a regular file"},
      {[&] {
         QFile huge(file);
         ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
         ASSERT_TRUE(huge.resize(qint64{3} << 30));  // sparse: no room taken on the disk
       },
       "too large"}};
  for (const auto& [put, reason] : saves) {
    dialogs.Errors.clear();
    QFile::remove(file);
    put();
    QTest::qWait(kSettled);
    ASSERT_EQ(dialogs.Errors.size(), 1) << reason.toStdString();
    EXPECT_TRUE(dialogs.Errors[0].contains(QFileInfo(file).fileName())) << dialogs.Errors[0].toStdString();
    EXPECT_TRUE(dialogs.Errors[0].contains(reason)) << dialogs.Errors[0].toStdString();
    ExpectSameImages(window->document().library(), original);
    EXPECT_EQ(window->document().history().count(), 0);
  }
}

TEST_F(ExternalEdit, FollowsItsImageAndEndsWithAMessageWhenItIsRemoved) {
  const QString file = EditImage(1);
  window->document().insertEntries(0, {MakeEntry(4, 4, 0, 0, 1), MakeEntry(4, 4, 0, 0, 2)});
  EXPECT_EQ(Find<QLabel>(window, "lblNote")->text(), "Editing externally: image 3");
  SaveAs(file, MakeEntry(20, 3, 0, 0, 80));
  ASSERT_TRUE(WaitForSteps(1));
  EXPECT_EQ(Image(3).Width, 20);
  EXPECT_EQ(Image(1).Width, 4);

  window->document().removeEntries(2, 2);
  QTest::qWait(10);
  ASSERT_EQ(dialogs.Messages.size(), 1);
  EXPECT_TRUE(dialogs.Messages[0].startsWith("Image 3 was removed")) << dialogs.Messages[0].toStdString();
  EXPECT_FALSE(Find<QLabel>(window, "lblNote")->isVisibleTo(window));
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(file).path()));
  EXPECT_TRUE(dialogs.Errors.isEmpty());
}

TEST_F(ExternalEdit, ASaveWaitsForARunningFileJob) {
  const QString file = EditImage(0);
  {
    LibraryDocument::EditLock job(window->document());
    SaveAs(file, MakeEntry(8, 8, 0, 0, 33));
    QTest::qWait(kSettled);
    EXPECT_EQ(window->document().history().count(), 0);
  }
  ASSERT_TRUE(WaitForSteps(1));
  EXPECT_EQ(Image(0).Height, 8);
}

TEST_F(ExternalEdit, StoppingOrClosingTheWindowEndsEverySessionAndRemovesItsFiles) {
  const QString first = EditImage(0);
  const QString second = EditImage(2);
  EXPECT_EQ(Find<QLabel>(window, "lblNote")->text(), "Editing externally: images 0, 2");
  // Editing an edited image opens its file again.
  EXPECT_EQ(EditImage(2), second);
  EXPECT_EQ(launcher.Opened.size(), 3);

  Find<QAction>(window, "actStopExternalEdit")->trigger();
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(first).path()));
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(second).path()));
  EXPECT_FALSE(Find<QLabel>(window, "lblNote")->isVisibleTo(window));

  const QString third = EditImage(1);
  ASSERT_TRUE(window->close());
  QTest::qWait(10);
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(third).path()));
  EXPECT_TRUE(dialogs.Messages.isEmpty());
}

// An image whose pixel bytes are fewer than its size needs (one from a file written
// elsewhere) draws no pixel: it is refused, nothing written from beyond its bytes.
TEST_F(ExternalEdit, AnImageShortOfItsPixelsIsRefused) {
  ImageEntry shortOfPixels = MakeEntry(4, 2, 0, 0, 9);
  shortOfPixels.Width = 200;
  shortOfPixels.Height = 100;
  window->document().appendEntries({shortOfPixels});
  window->selectIndex(3);
  Find<QAction>(window, "actEditExternally")->trigger();
  EXPECT_TRUE(launcher.Opened.isEmpty());
  EXPECT_EQ(dialogs.Errors, QStringList{"Image 3 has no pixels, so it cannot be edited in another program."});
}

TEST_F(ExternalEdit, AProgramThatDoesNotStartIsReportedAndLeavesNoSession) {
  launcher.Problem = "The program \"nothing\" could not be started.";
  EditImage(0);
  EXPECT_EQ(dialogs.Errors, QStringList{launcher.Problem});
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(launcher.Opened.back()).path()));
  EXPECT_FALSE(Find<QLabel>(window, "lblNote")->isVisibleTo(window));
}

TEST_F(ExternalEdit, TheProgramIsAPreferenceKeptBetweenRuns) {
  dialogs.TextAnswers = {"python3 /tmp/flip.py", QString()};
  Find<QAction>(window, "actExternalEditor")->trigger();
  EXPECT_EQ(ExternalEditorProgram(), "python3 /tmp/flip.py");
  Find<QAction>(window, "actExternalEditor")->trigger();  // cancelled: kept
  ASSERT_EQ(dialogs.TextRequests.size(), 2u);
  EXPECT_EQ(dialogs.TextRequests[1].Value, "python3 /tmp/flip.py");
  EXPECT_EQ(ExternalEditorProgram(), "python3 /tmp/flip.py");
  // Kept in the tests' own configuration folder, not the user's.
  EXPECT_TRUE(QSettings("ziledit", "ziledit").fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
  dialogs.TextAnswers = {QString("")};
  Find<QAction>(window, "actExternalEditor")->trigger();
  EXPECT_EQ(ExternalEditorProgram(), "");
}

}  // namespace
}  // namespace zil::ui::test
