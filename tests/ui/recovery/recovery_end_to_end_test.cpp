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

}  // namespace
}  // namespace zil::ui::test
