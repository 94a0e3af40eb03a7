// The editor started as ziledit starts it, with a user at the keyboard played by this
// program: the end-to-end test of recovery after a kill runs it twice.
//
//   driven-editor edit LIB   opens LIB, deletes the selected image with Ctrl+D, prints
//                            "recovery written" once the recovery file is on disk, and
//                            waits to be killed.
//   driven-editor steady LIB N   opens LIB and deletes the selected image with Ctrl+D N
//                            times, 400 ms apart, printing "deleted, K images left" each
//                            time, and waits to be killed.
//   driven-editor restore    answers the start-up question with Return, presses Ctrl+S in
//                            the restored window, prints the name the save dialog offers,
//                            takes it with Return (and Return for any question after it),
//                            prints "saved" when the file is written and ends; when no save
//                            started it prints "not saved" and ends with status 3.
//
// Everything goes through the editor's own windows and dialogs (the real message box
// and file dialog); only the keys come from here.
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "core/support/memory_tuning.h"
#include "ui/app/editor_application.h"
#include "ui/app/error_guard.h"
#include "ui/document/jobs/library_file_jobs.h"
#include "ui/document/library_document.h"
#include "ui/library_window/library_window.h"
#include "ui/main_window/main_window.h"
#include "ui/recovery/recovery_manager.h"

namespace {

using zil::ui::LibraryWindow;
using zil::ui::MainWindow;

void Say(const QString& line) {
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

void PressInWindow(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window)) Say(QStringLiteral("window not active"));
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, key, modifiers);
}

// Presses Return in whatever box or dialog the editor shows, telling what it was.
void AnswerDialogs() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr) return;
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    Say(QStringLiteral("question: ") + box->text().section(QLatin1Char('\n'), 0, 0));
  } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
    Say(QStringLiteral("save offers: ") + QFileInfo(dialog->selectedFiles().value(0)).fileName());
  }
  QTest::keyClick(modal, Qt::Key_Return);
}

void DeleteFirstImageOnceLoaded(MainWindow& mainWindow) {
  auto* poll = new QTimer(&mainWindow);
  QObject::connect(poll, &QTimer::timeout, &mainWindow, [&mainWindow, poll] {
    LibraryWindow* window = mainWindow.openWindowAt(0);
    if (window == nullptr || window->document().isBusy() || window->document().count() == 0) return;
    poll->stop();
    QObject::connect(&mainWindow.recovery(), &zil::ui::RecoveryManager::written,
                     [](zil::ui::LibraryDocument*, bool ok, const QString& error) {
                       Say(ok ? QStringLiteral("recovery written") : QStringLiteral("recovery failed: ") + error);
                     });
    PressInWindow(window, Qt::Key_D, Qt::ControlModifier);
    Say(QStringLiteral("deleted, %1 images left").arg(window->document().count()));
  });
  poll->start(20);
}

void DeleteRepeatedlyOnceLoaded(MainWindow& mainWindow, int times) {
  auto* poll = new QTimer(&mainWindow);
  auto left = std::make_shared<int>(times);
  QObject::connect(poll, &QTimer::timeout, &mainWindow, [&mainWindow, poll, left] {
    LibraryWindow* window = mainWindow.openWindowAt(0);
    if (window == nullptr || window->document().isBusy() || window->document().count() == 0) return;
    poll->setInterval(400);
    PressInWindow(window, Qt::Key_D, Qt::ControlModifier);
    Say(QStringLiteral("deleted, %1 images left").arg(window->document().count()));
    if (--*left == 0) poll->stop();
  });
  poll->start(20);
}

void SaveRestoredLibrary(MainWindow& mainWindow) {
  LibraryWindow* window = mainWindow.openWindowAt(0);
  if (window == nullptr) {
    Say(QStringLiteral("nothing restored"));
    QApplication::exit(2);
    return;
  }
  QObject::connect(&window->jobs(), &zil::ui::LibraryFileJobs::finished, &mainWindow,
                   [&mainWindow](bool ok, const QString& error) {
                     Say(ok ? QStringLiteral("saved") : QStringLiteral("save failed: ") + error);
                     mainWindow.close();
                   });
  PressInWindow(window, Qt::Key_S, Qt::ControlModifier);
  // The dialogs of the save have been answered by now; a save refused there never starts.
  if (!window->jobs().isRunning()) {
    Say(QStringLiteral("not saved"));
    QApplication::exit(3);
  }
}

}  // namespace

int main(int argc, char** argv) {
  zil::RetainFreedMemory();
  zil::ui::EditorApplication app(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  const QString phase = arguments.value(1);
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, &AnswerDialogs);
  user.start(50);

  // As ziledit starts.
  MainWindow mainWindow;
  mainWindow.show();
  mainWindow.activateWindow();
  zil::ui::RunGuarded([&] { mainWindow.offerRecovery(); });
  QStringList libraries;
  // After "steady LIB" comes the number of deletes, not a library.
  for (const QString& path : arguments.mid(2, phase == QLatin1String("steady") ? 1 : -1))
    libraries << QFileInfo(path).absoluteFilePath();
  zil::ui::RunGuarded([&] { mainWindow.openLibraries(libraries); });

  if (phase == QLatin1String("edit")) {
    DeleteFirstImageOnceLoaded(mainWindow);
  } else if (phase == QLatin1String("steady")) {
    DeleteRepeatedlyOnceLoaded(mainWindow, arguments.value(3).toInt());
  } else {
    QTimer::singleShot(0, &mainWindow, [&mainWindow] { SaveRestoredLibrary(mainWindow); });
  }
  return app.exec();
}
