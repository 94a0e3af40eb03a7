// Saving over the library's own file after another program wrote it asks first.
#include <QFile>
#include <chrono>
#include <filesystem>
#include <functional>

#include "core/formats/library/library_file.h"
#include "support/library_builders.h"
#include "ui/document/file_identity.h"
#include "ui/support/window_test_support.h"

namespace zil::ui::test {
namespace {

// Each test starts with a window showing a two-image library loaded from `lib.zil` in a temporary
// directory, so the document records that file as its own before any other program touches it.
class ChangedOnDisk : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    path = dir.File("lib.zil");
    WriteLibrary(2);
    window = main->firstFreeWindow();
    window->showLoading(path);
    WaitForWork();
    ASSERT_EQ(window->document().count(), 2);
  }
  // What another program leaves in the file: a library of `count` images.
  void WriteLibrary(int count) {
    ImageLibrary library;
    for (int i = 0; i < count; ++i) library.Insert(i, SolidEntry(4, 2, 1, 100 + i));
    SaveLibrary(path.toStdString(), library);
  }
  int CountOnDisk() {
    ImageLibrary library;
    LoadLibrary(path.toStdString(), library, nullptr);
    return library.Count();
  }
  // Edits the window's library and saves it under its own name.
  bool EditAndSave() {
    // The edit only marks the document changed, so the save has something to write without
    // touching any image.
    window->document().markChanged();
    // Any file prompt the save raises is answered with the library's own path, so each save goes
    // over the same file.
    dialogs.SaveAnswers = {path};
    const bool started = window->saveLibrary();
    // The save runs as background work; waiting lets callers read the disk and the saved state
    // after it has finished.
    WaitForWork();
    return started;
  }
  void SetModified(std::chrono::seconds later) {
    const std::filesystem::path file = path.toStdString();
    // Moves the modification time forward while leaving the bytes and size as they were.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + later);
  }

  TempDir dir;
  QString path;
  LibraryWindow* window = nullptr;
};

TEST_F(ChangedOnDisk, ItsOwnFileUnchangedOrGoneIsSavedWithoutAQuestion) {
  EXPECT_TRUE(EditAndSave());
  EXPECT_TRUE(EditAndSave());  // what this editor wrote is not another program's change
  EXPECT_TRUE(dialogs.Questions.isEmpty());

  // A file that is gone counts as unchanged: the save recreates it with the window's two images
  // and asks nothing.
  ASSERT_TRUE(QFile::remove(path));
  EXPECT_TRUE(EditAndSave());
  EXPECT_TRUE(dialogs.Questions.isEmpty());
  EXPECT_EQ(CountOnDisk(), 2);
  EXPECT_TRUE(window->document().isSaved());
}

TEST_F(ChangedOnDisk, AnotherProgramsWriteIsReplacedOnlyOnYes) {
  const struct {
    const char* change;
    std::function<void()> apply;
    int countOnDisk;
  } cases[] = {
      {"another size", [this] { WriteLibrary(3); }, 3},
      {"the same size, a later time", [this] { SetModified(std::chrono::seconds(5)); }, 2},
      {"replaced by a file of the same size and time",
       [this] {
         // The file is rewritten and its old time put back, so size and time both match the opened
         // file, yet the save still asks.
         const auto time = std::filesystem::last_write_time(path.toStdString());
         WriteLibrary(2);
         std::filesystem::last_write_time(path.toStdString(), time);
       },
       2},
  };
  for (const auto& c : cases) {
    // The question lists are cleared only here, so within one case the No and the Yes both add
    // their question.
    dialogs.Questions.clear();
    dialogs.QuestionDefaults.clear();
    c.apply();
    dialogs.Answers = {false};
    EXPECT_FALSE(EditAndSave()) << c.change;
    ASSERT_EQ(dialogs.Questions.size(), 1) << c.change;
    EXPECT_EQ(dialogs.Questions[0], path +
                                        " was changed by another program since it was opened or last saved.\n"
                                        "Do you want to replace it?");
    EXPECT_EQ(dialogs.QuestionDefaults, std::vector<DefaultButton>{DefaultButton::No}) << c.change;
    // After a No the other program's file stays: 3 images in the size case and 2 in the others.
    EXPECT_EQ(CountOnDisk(), c.countOnDisk) << c.change;
    EXPECT_FALSE(window->document().isSaved()) << c.change;

    dialogs.Answers = {true};
    EXPECT_TRUE(EditAndSave()) << c.change;
    EXPECT_EQ(CountOnDisk(), 2) << c.change;
    EXPECT_TRUE(window->document().isSaved()) << c.change;
    // Two questions: the refused save and the accepted one. The next case's change then lands on
    // what this Yes wrote.
    EXPECT_EQ(dialogs.Questions.size(), 2) << c.change;
  }
}

// Restored work knows its file only by what the recovery file says of it: a save there
// asks unless the file is still the very library the work last read or wrote.
TEST_F(ChangedOnDisk, RestoredWorkAsksUnlessItsFileIsTheOneItCameFrom) {
  const std::optional<FileIdentity> loaded = window->document().fileIdentity();
  ASSERT_TRUE(loaded.has_value());
  const struct {
    const char* name;
    std::function<void()> prepare;
    std::optional<FileIdentity> kept;
    bool asks;
  } cases[] = {
      {"the same file", [] {}, loaded, false},
      {"no file there", [this] { QFile::remove(path); }, std::nullopt, false},
      {"another program's library", [this] { WriteLibrary(5); }, loaded, true},
      {"a file the recovery file does not describe", [] {}, std::nullopt, true},
      {"a text file",
       [this] {
         test_support::WriteAll(path.toStdString(), {'n', 'o', 't', 'e', 's'});
       },
       std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteLibrary(2);
    // The identity is read again from the library just written, not copied from `loaded`; `loaded`
    // only marks which cases have one.
    const std::optional<FileIdentity> kept = c.kept ? ReadFileIdentity(path) : std::nullopt;
    c.prepare();
    const test_support::Bytes before =
        QFile::exists(path) ? test_support::ReadAll(path.toStdString()) : test_support::Bytes{};
    window->document().restore(window->document().library(), path, kept);
    dialogs.Questions.clear();
    // Every question is answered No, so a case that asks must also not start a save.
    dialogs.Answers = {false};
    dialogs.SaveAnswers = {path};
    const bool started = window->saveLibrary();
    WaitForWork();
    EXPECT_EQ(dialogs.Questions.size(), c.asks ? 1 : 0);
    EXPECT_EQ(started, !c.asks);
    if (c.asks) {
      EXPECT_EQ(test_support::ReadAll(path.toStdString()), before) << "replaced without a Yes";
    }
  }
}

}  // namespace
}  // namespace zil::ui::test
