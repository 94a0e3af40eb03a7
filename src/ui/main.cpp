// ziledit: the image library editor. `ziledit LIB...` opens the given libraries;
// `ziledit --help` and `ziledit --version` print and end without opening a window.
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include "core/support/memory_tuning.h"
#include "core/support/version.h"
#include "ui/app/command_line.h"
#include "ui/app/editor_application.h"
#include "ui/app/error_guard.h"
#include "ui/app/translation.h"
#include "ui/main_window/main_window.h"

namespace {

QStringList ArgumentsOf(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

// Help and version need no window system: a plain application prints them, so they work
// without a display.
[[noreturn]] void PrintHelpOrVersion(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("ziledit"));
  QCoreApplication::setApplicationVersion(QString::fromLatin1(zil::kVersion));
  zil::ui::InstallSystemTranslation(app);
  zil::ui::ShowHelpOrVersion(QCoreApplication::arguments());
}

}  // namespace

int main(int argc, char** argv) {
  zil::RetainFreedMemory();
  if (zil::ui::AsksForHelpOrVersion(ArgumentsOf(argc, argv))) PrintHelpOrVersion(argc, argv);
  // The application installs the translation before any window is made.
  zil::ui::EditorApplication app(argc, argv);
  // The toolkit has taken its own options out of the arguments by now; an unknown
  // option ends the program with a message.
  const QStringList named = zil::ui::LibraryArguments(QCoreApplication::arguments());
  zil::ui::MainWindow mainWindow;
  mainWindow.show();
  // Without a window manager nothing activates the window, and the preview, which runs
  // only while the application is active, would never draw.
  mainWindow.activateWindow();
  // Work a crashed editor left takes the first slots, before the libraries named here.
  zil::ui::RunGuarded([&] { mainWindow.offerRecovery(); });
  // Paths are made absolute: a window's caption shows its library's path.
  QStringList libraries;
  for (const QString& library : named) libraries << QFileInfo(library).absoluteFilePath();
  zil::ui::RunGuarded([&] { mainWindow.openLibraries(libraries); });
  return app.exec();
}
