// ziledit: the image library editor. `ziledit LIB...` opens the given libraries.
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "core/memory_tuning.h"
#include "ui/error_guard.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
  zil::RetainFreedMemory();
  zil::ui::EditorApplication app(argc, argv);
  zil::ui::MainWindow mainWindow;
  mainWindow.show();
  // Without a window manager nothing activates the window, and the preview, which runs
  // only while the application is active, would never draw.
  mainWindow.activateWindow();
  // Work a crashed editor left takes the first slots, before the libraries named here.
  zil::ui::RunGuarded([&] { mainWindow.offerRecovery(); });
  // The toolkit has taken its own options out of argv by now. Paths are made absolute:
  // a window's caption shows its library's path.
  QStringList libraries;
  for (int i = 1; i < argc; ++i) libraries << QFileInfo(QFile::decodeName(argv[i])).absoluteFilePath();
  zil::ui::RunGuarded([&] { mainWindow.openLibraries(libraries); });
  return app.exec();
}
