// Recovery after a kill, end to end: the editor (started as ziledit starts, driven by
// keys) deletes an image, writes its recovery file and is killed with SIGKILL; started
// again, it offers the work back, Return restores it, and Ctrl+S saves it under the
// library's own name, where the deletion is found.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include "core/formats/library/library_file.h"
#include "core/recovery/recovery_store.h"
#include "support/library_builders.h"
#include "ui/support/window_test_support.h"

namespace zil::ui::test {
namespace {

class DrivenEditor {
 public:
  DrivenEditor(const QString& stateHome, const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), stateHome);
    // The questions are waited for by their English words, whatever the user's language.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(ZIL_DRIVEN_EDITOR), arguments);
  }
  ~DrivenEditor() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished();
    }
  }
  // The lines it printed until one starts with `prefix` (empty when it never came).
  QString waitForLine(const QString& prefix) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30000) {
      while (process_.canReadLine()) {
        const QString line = QString::fromUtf8(process_.readLine()).trimmed();
        said_ << line;
        if (line.startsWith(prefix)) return line;
      }
      if (!process_.waitForReadyRead(1000) && process_.state() == QProcess::NotRunning) break;
    }
    return {};
  }
  std::string said() const { return said_.join(QLatin1Char('|')).toStdString(); }
  QProcess& process() { return process_; }

 private:
  QProcess process_;
  QStringList said_;
};

TEST(RecoveryEndToEnd, AKilledEditorsDeletionIsRestoredAndSavedUnderTheLibrarysName) {
  TempDir dir;
  const QString library = dir.File(QStringLiteral("hero.ZIL"));
  ImageLibrary original;
  original.Palette = test_support::PatternPalette();
  std::vector<ImageEntry> entries;
  for (int i = 0; i < 5; ++i) entries.push_back(test_support::MakeEntry(6, 4, i, -i, i));
  original.InsertRange(0, std::move(entries));
  SaveLibrary(library.toStdString(), original);
  const QString stateHome = dir.File(QStringLiteral("state"));

  {
    DrivenEditor editor(stateHome, {QStringLiteral("edit"), library});
    ASSERT_EQ(editor.waitForLine(QStringLiteral("deleted")), QStringLiteral("deleted, 4 images left")) << editor.said();
    ASSERT_EQ(editor.waitForLine(QStringLiteral("recovery")), QStringLiteral("recovery written")) << editor.said();
    editor.process().kill();  // SIGKILL: nothing of the editor runs after it
    ASSERT_TRUE(editor.process().waitForFinished());
    EXPECT_EQ(editor.process().exitStatus(), QProcess::CrashExit);
  }

  DrivenEditor editor(stateHome, {QStringLiteral("restore")});
  EXPECT_TRUE(editor.waitForLine(QStringLiteral("question:")).contains(QStringLiteral("without saving")))
      << editor.said();
  EXPECT_EQ(editor.waitForLine(QStringLiteral("save offers:")), QStringLiteral("save offers: hero.ZIL"))
      << editor.said();
  ASSERT_EQ(editor.waitForLine(QStringLiteral("saved")), QStringLiteral("saved")) << editor.said();
  ASSERT_TRUE(editor.process().waitForFinished(30000));
  EXPECT_EQ(editor.process().exitCode(), 0) << editor.said();

  // Saved and closed, the work needs no recovery file any more.
  QDirIterator files(stateHome, {QStringLiteral("*.zilrec")}, QDir::Files, QDirIterator::Subdirectories);
  EXPECT_FALSE(files.hasNext()) << files.next().toStdString();

  ImageLibrary saved;
  LoadLibrary(library.toStdString(), saved, nullptr);
  ASSERT_EQ(saved.Count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(saved.At(i).PX, i + 1) << "image " << i;
}

ImageLibrary LibraryOf(int count, int seed) {
  ImageLibrary library;
  library.Palette = test_support::PatternPalette();
  std::vector<ImageEntry> entries;
  for (int i = 0; i < count; ++i) entries.push_back(test_support::MakeEntry(6, 4, i, -i, seed + i));
  library.InsertRange(0, std::move(entries));
  return library;
}

// Another program writes the library after the crash: the restored work's save asks, Return
// keeps the default No, and the other program's library stays.
TEST(RecoveryEndToEnd, ARestoredSaveAsksBeforeReplacingAFileAnotherProgramWrote) {
  TempDir dir;
  const QString library = dir.File(QStringLiteral("t1.ZIL"));
  SaveLibrary(library.toStdString(), LibraryOf(5, 0));
  const QString stateHome = dir.File(QStringLiteral("state"));
  {
    DrivenEditor editor(stateHome, {QStringLiteral("edit"), library});
    ASSERT_EQ(editor.waitForLine(QStringLiteral("recovery")), QStringLiteral("recovery written")) << editor.said();
    editor.process().kill();
    ASSERT_TRUE(editor.process().waitForFinished());
  }
  SaveLibrary(library.toStdString(), LibraryOf(7, 50));
  const test_support::Bytes theirs = test_support::ReadAll(library.toStdString());

  DrivenEditor editor(stateHome, {QStringLiteral("restore")});
  EXPECT_TRUE(editor.waitForLine(QStringLiteral("question:")).contains(QStringLiteral("without saving")))
      << editor.said();
  EXPECT_TRUE(editor.waitForLine(QStringLiteral("question:")).contains(QStringLiteral("changed by another program")))
      << editor.said();
  EXPECT_EQ(editor.waitForLine(QStringLiteral("not saved")), QStringLiteral("not saved")) << editor.said();
  ASSERT_TRUE(editor.process().waitForFinished(30000));
  EXPECT_EQ(test_support::ReadAll(library.toStdString()), theirs) << "the other program's library was replaced";
}

// Steady editing is written while it goes on: killed right after its last delete, an editor
// that deleted an image every 0.4 s for 4 s loses at most the last few seconds of them.
TEST(RecoveryEndToEnd, SteadyEditingLosesOnlyItsLastSeconds) {
  TempDir dir;
  const QString library = dir.File(QStringLiteral("steady.ZIL"));
  constexpr int kImages = 20, kDeletes = 10;
  SaveLibrary(library.toStdString(), LibraryOf(kImages, 0));
  const QString stateHome = dir.File(QStringLiteral("state"));
  {
    DrivenEditor editor(stateHome, {QStringLiteral("steady"), library, QString::number(kDeletes)});
    const QString last = QStringLiteral("deleted, %1 images left").arg(kImages - kDeletes);
    ASSERT_EQ(editor.waitForLine(last), last) << editor.said();
    editor.process().kill();
    ASSERT_TRUE(editor.process().waitForFinished());
  }
  RecoveryStore store(dir.File(QStringLiteral("state/ziledit/recovery")).toStdString());
  const std::vector<RecoveryItem> items = store.ClaimOrphans();
  ASSERT_EQ(items.size(), 1u) << "nothing kept of 4 s of edits";
  ASSERT_EQ(items[0].Problem, "");
  const int restored = store.Read(items[0]).Library.Count();
  // Deletes 0.4 s apart: what a 2 s delay and the write after it may lose is about 6 of them.
  EXPECT_LE(restored, kImages - kDeletes + 6) << "more than the last seconds of work lost";
}

}  // namespace
}  // namespace zil::ui::test
