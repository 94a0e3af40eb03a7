// The recovery manager: when it writes a document's recovery file, on which thread, what
// removes the file, and the start-up offer of work left by editors that are gone.
#include "ui/recovery/recovery_manager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "core/formats/library/library_file.h"
#include "core/recovery/recovery_folder.h"
#include "core/recovery/recovery_store.h"
#include "support/faulty_file_system.h"
#include "support/library_builders.h"
#include "ui/document/library_document.h"
#include "ui/library_window/library_window.h"
#include "ui/recovery/recovery_restore.h"
#include "ui/support/window_test_support.h"

namespace zil::ui::test {
namespace {

using test_support::MakeEntry;
using test_support::PatternPalette;
using test_support::ReadAll;
using test_support::WriteAll;

constexpr int kDelayMs = 150;

ImageLibrary SampleLibrary(int count, int seed = 1) {
  ImageLibrary library;
  library.Palette = PatternPalette(13, seed);
  std::vector<ImageEntry> entries;
  for (int i = 0; i < count; ++i) entries.push_back(MakeEntry(5 + i % 3, 3, i, -i, seed + i));
  library.InsertRange(0, std::move(entries));
  return library;
}

// The library as the library file holds it: two libraries are the same when these are.
test_support::Bytes FileBytes(const ImageLibrary& library, const TempDir& dir) {
  const std::string path = dir.File(QStringLiteral("compare.ZIL")).toStdString();
  SaveLibrary(path, library);
  return ReadAll(path);
}

// The real file system, noting the threads that open files, and able to hold a write at
// its first open until the test lets it go on.
class WatchedFileSystem : public test_support::FaultyFileSystem {
 public:
  std::atomic<QThread*> openedOn{nullptr};

  int Open(const std::string& path, int flags, mode_t mode, int& fd) override {
    openedOn = QThread::currentThread();
    {
      std::unique_lock lock(mutex_);
      entered_ = true;
      released_.wait(lock, [this] { return !holding_; });
    }
    return FaultyFileSystem::Open(path, flags, mode, fd);
  }
  // The next write stops at its first open until Release.
  void Hold() {
    std::lock_guard lock(mutex_);
    holding_ = true;
    entered_ = false;
  }
  // Runs the window's event loop (which starts the write) until a held write waits.
  void WaitUntilHeld() {
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (entered_) return;
      }
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
  }
  void Release() {
    std::lock_guard lock(mutex_);
    holding_ = false;
    released_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool holding_ = false;
  bool entered_ = false;
};

class RecoveryManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDialogs(&dialogs);
    folder = dir.File(QStringLiteral("recovery")).toStdString();
    manager = std::make_unique<RecoveryManager>(folder, RecoveryTiming{kDelayMs}, fs);
    manager->watch(&document, [] { return QStringLiteral("/work/art/hero.ZIL"); });
  }
  void TearDown() override {
    fs.Release();
    manager.reset();
    SetDialogs(nullptr);
  }
  QString recoveryFile() const { return manager->filePath(&document); }
  bool waitForWrite(QSignalSpy& spy) { return !spy.isEmpty() || spy.wait(5000); }

  FakeDialogs dialogs;
  TempDir dir;
  std::string folder;
  WatchedFileSystem fs;
  LibraryDocument document;
  std::unique_ptr<RecoveryManager> manager;
};

TEST_F(RecoveryManagerTest, WritesAfterTheDelayOnAWorkerWhatReadsBackTheSame) {
  QSignalSpy spy(manager.get(), &RecoveryManager::written);
  QElapsedTimer clock;
  clock.start();
  document.restore(SampleLibrary(6), QStringLiteral("/work/art/hero.ZIL"));
  document.removeEntries(2, 1);
  QCoreApplication::processEvents();
  EXPECT_FALSE(QFileInfo::exists(recoveryFile())) << "written before the edits had stopped";

  ASSERT_TRUE(waitForWrite(spy));
  // Coarse timers may fire up to 5 % early.
  EXPECT_GE(clock.elapsed(), kDelayMs * 95 / 100);
  EXPECT_TRUE(spy.first().at(1).toBool()) << spy.first().at(2).toString().toStdString();
  EXPECT_NE(fs.openedOn.load(), QThread::currentThread()) << "written on the window's thread";

  const RecoverySnapshot back = ReadRecoveryFile(recoveryFile().toStdString());
  EXPECT_EQ(back.Info.Caption, "/work/art/hero.ZIL");
  EXPECT_EQ(back.Info.OriginalPath, "/work/art/hero.ZIL");
  EXPECT_EQ(FileBytes(back.Library, dir), FileBytes(document.library(), dir));
}

// Edits that never stop are written as often: each write comes within the delay of the
// first change it carries, not once the edits pause.
TEST_F(RecoveryManagerTest, SteadyEditsAreWrittenWithinTheDelay) {
  QSignalSpy spy(manager.get(), &RecoveryManager::written);
  document.restore(SampleLibrary(2), QString());
  QElapsedTimer clock;
  clock.start();
  for (int step = 1; spy.size() < 3 && clock.elapsed() < 20 * kDelayMs; ++step) {
    document.setOffsets(0, step, 0);
    QTest::qWait(kDelayMs / 4);
  }
  ASSERT_EQ(spy.size(), 3) << "writes waited for the edits to stop";
  // Three writes, each at most a delay (and a write) after the change before it.
  EXPECT_LT(clock.elapsed(), 3 * kDelayMs + 2000);
}

// Saving, and closing (which clears the document, also when its changes are
// discarded), take the file away; also when it comes while a write runs, whose end must
// not bring the file back.
TEST_F(RecoveryManagerTest, SavingOrClosingRemovesTheFileEvenWhileAWriteRuns) {
  const std::vector<std::pair<const char*, std::function<void(LibraryDocument&)>>> ends = {
      {"saved", [](LibraryDocument& d) { d.setSaved(true); }},
      {"closed", [](LibraryDocument& d) { d.clear(); }},
  };
  for (const auto& [name, end] : ends) {
    SCOPED_TRACE(name);
    for (const bool duringWrite : {false, true}) {
      SCOPED_TRACE(duringWrite ? "during a write" : "after a write");
      QSignalSpy spy(manager.get(), &RecoveryManager::written);
      if (duringWrite) fs.Hold();
      document.restore(SampleLibrary(3), QString());
      if (duringWrite) {
        fs.WaitUntilHeld();
        end(document);
        fs.Release();
      } else {
        ASSERT_TRUE(waitForWrite(spy));
        ASSERT_TRUE(QFileInfo::exists(recoveryFile()));
        end(document);
      }
      manager->waitForWrites();
      EXPECT_FALSE(QFileInfo::exists(recoveryFile()));
    }
  }
}

TEST_F(RecoveryManagerTest, TheEndOfTheEditorRemovesItsFiles) {
  QSignalSpy spy(manager.get(), &RecoveryManager::written);
  document.restore(SampleLibrary(3), QString());
  ASSERT_TRUE(waitForWrite(spy));
  const QString file = recoveryFile();
  ASSERT_TRUE(QFileInfo::exists(file));
  manager.reset();
  EXPECT_FALSE(QFileInfo::exists(file));
}

// The start-up offer, through a real main window: recovery files left by an editor that
// is gone (a store that let go of its lock with files still there).
class RecoveryOfferTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    folder = RecoveryFolderPath();
  }
  void TearDown() override {
    // Files this test left must not be offered to the next one.
    WindowTest::TearDown();
    QDir(QString::fromStdString(folder)).removeRecursively();
  }
  // Leaves a recovery file as a crashed editor would, and gives its path.
  std::string leave(const std::string& caption, const std::string& path, const ImageLibrary& library) {
    RecoveryStore gone(folder);
    const std::string id = "doc-" + std::to_string(++left_);
    gone.Write(id, RecoverySnapshot{{caption, path, 1'700'000'000 + left_, std::nullopt}, library});
    return gone.FilePath(id);
  }
  std::vector<std::string> filesLeft() const {
    std::vector<std::string> names;
    for (const QFileInfo& info :
         QDir(QString::fromStdString(folder)).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      for (const QString& name : QDir(info.filePath()).entryList({QStringLiteral("orphan-*")}, QDir::Files))
        names.push_back(name.toStdString());
    }
    return names;
  }

  TempDir dir;
  std::string folder;
  int left_ = 0;
};

TEST_F(RecoveryOfferTest, RestoredLibrariesOpenUnsavedWithTheirCaptionAndFileAndDamagedOnesAreNamed) {
  const ImageLibrary hero = SampleLibrary(4, 1), fresh = SampleLibrary(2, 9);
  leave("/work/art/hero.ZIL", "/work/art/hero.ZIL", hero);
  leave("New", "", fresh);
  // One cut short, one with a changed byte in its snapshot (where the caption is): neither
  // is loaded.
  const std::string shortened = leave("/work/art/cut.ZIL", "/work/art/cut.ZIL", hero);
  test_support::Bytes bytes = ReadAll(shortened);
  bytes.resize(bytes.size() - 40);
  WriteAll(shortened, bytes);
  const std::string changed = leave("/work/art/changed.ZIL", "/work/art/changed.ZIL", hero);
  bytes = ReadAll(changed);
  bytes[bytes.size() - 10] ^= 1;
  WriteAll(changed, bytes);

  main->offerRecovery();

  ASSERT_EQ(dialogs.RestoreQuestions.size(), 1) << "one question";
  const QString& question = dialogs.RestoreQuestions.first();
  EXPECT_TRUE(question.contains(QStringLiteral("/work/art/hero.ZIL (changed ")));
  EXPECT_TRUE(question.contains(QStringLiteral("New (changed ")));
  EXPECT_FALSE(question.contains(QStringLiteral("changed.ZIL")));
  ASSERT_EQ(dialogs.Errors.size(), 1);
  for (const std::string& damaged : {shortened, changed}) {
    EXPECT_TRUE(dialogs.Errors.first().contains(QFileInfo(QString::fromStdString(damaged)).fileName()))
        << dialogs.Errors.first().toStdString();
  }

  LibraryWindow* first = main->openWindowAt(0);
  LibraryWindow* second = main->openWindowAt(1);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(main->openWindowAt(2), nullptr);
  EXPECT_EQ(first->windowTitle(), QStringLiteral("/work/art/hero.ZIL-0"));
  EXPECT_EQ(second->windowTitle(), QStringLiteral("New-1"));
  EXPECT_FALSE(first->document().isSaved());
  EXPECT_EQ(FileBytes(first->document().library(), dir), FileBytes(hero, dir));
  EXPECT_EQ(FileBytes(second->document().library(), dir), FileBytes(fresh, dir));

  // Written under their new names, the restored files go; the damaged ones stay.
  main->recovery().waitForWrites();
  EXPECT_TRUE(QFileInfo::exists(main->recovery().filePath(&first->document())));
  EXPECT_EQ(filesLeft().size(), 2u);

  // Ctrl+S offers the file the library came from.
  dialogs.SaveAnswers.push_back(QString());
  first->saveLibrary();
  EXPECT_EQ(dialogs.FileRequests.back().InitialName, QStringLiteral("/work/art/hero.ZIL"));
}

TEST_F(RecoveryOfferTest, DecliningDeletesTheFilesDamagedOnesToo) {
  leave("New", "", SampleLibrary(2));
  const std::string damaged = leave("/work/art/cut.ZIL", "/work/art/cut.ZIL", SampleLibrary(3));
  test_support::Bytes bytes = ReadAll(damaged);
  bytes.resize(bytes.size() - 40);
  WriteAll(damaged, bytes);
  dialogs.RestoreAnswers.push_back(false);
  main->offerRecovery();
  ASSERT_EQ(dialogs.RestoreQuestions.size(), 1);
  EXPECT_TRUE(dialogs.RestoreQuestions.first().contains(QFileInfo(QString::fromStdString(damaged)).fileName() +
                                                        QStringLiteral(" (damaged, cannot be restored)")))
      << dialogs.RestoreQuestions.first().toStdString();
  EXPECT_EQ(main->openWindowAt(0), nullptr);
  EXPECT_TRUE(filesLeft().empty());
  EXPECT_TRUE(dialogs.Errors.isEmpty());
}

// Only damaged files left: the question still comes, so they can be deleted.
TEST_F(RecoveryOfferTest, DamagedFilesAloneCanBeDeleted) {
  const std::string damaged = leave("/work/art/cut.ZIL", "/work/art/cut.ZIL", SampleLibrary(3));
  WriteAll(damaged, test_support::Bytes(20, 7));
  dialogs.RestoreAnswers.push_back(false);
  main->offerRecovery();
  EXPECT_EQ(dialogs.RestoreQuestions.size(), 1);
  EXPECT_TRUE(filesLeft().empty());
}

TEST_F(RecoveryOfferTest, WhatFindsNoFreeSlotIsKeptForTheNextStart) {
  for (int i = 0; i < kSlotCount - 1; ++i) OpenNew();
  leave("/work/art/a.ZIL", "/work/art/a.ZIL", SampleLibrary(2));
  leave("/work/art/b.ZIL", "/work/art/b.ZIL", SampleLibrary(2));
  main->offerRecovery();
  EXPECT_EQ(main->openWindowAt(kSlotCount - 1)->windowTitle(), QStringLiteral("/work/art/a.ZIL-7"));
  ASSERT_EQ(dialogs.Messages.size(), 1);
  EXPECT_TRUE(dialogs.Messages.first().contains(QStringLiteral("/work/art/b.ZIL")));
  main->recovery().waitForWrites();
  ASSERT_EQ(filesLeft().size(), 1u);
}

}  // namespace
}  // namespace zil::ui::test
