/*
 * Keeps the chosen editing program as one key in the ExternalEditor settings group, and starts it,
 * or the desktop's program, on a file through whichever launcher Launcher() returns.
 * SystemLauncher reads the preference on every open, so a program set by SetExternalEditorProgram
 * applies to the next open. SetLauncher swaps in another launcher until it is given null.
 */
#include "ui/library_window/actions/picture_launcher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>
#include <memory>

#include "ui/app/editor_settings.h"

namespace zil::ui {

namespace {

std::unique_ptr<QSettings> Preferences() { return OpenEditorSettings(QStringLiteral("ExternalEditor")); }

const QString& ProgramKey() {
  static const QString key = QStringLiteral("Program");
  return key;
}

class SystemLauncher : public PictureLauncher {
  Q_DECLARE_TR_FUNCTIONS(PictureLauncher)

 public:
  QString open(const QString& file) override {
    const QString command = ExternalEditorProgram();
    // A blank or whitespace-only preference hands the file to the desktop's program for its kind
    // of file; an empty QString means it started.
    if (command.trimmed().isEmpty()) {
      if (QDesktopServices::openUrl(QUrl::fromLocalFile(file))) return {};
      return tr("The desktop has no program that opens %1.").arg(file);
    }
    // Split with shell-like quoting, so "\"my editor\" -n" gives the program "my editor" and the
    // arguments ["-n", file]; the file always comes last.
    QStringList arguments = QProcess::splitCommand(command);
    if (arguments.isEmpty()) return tr("The program \"%1\" could not be started.").arg(command);
    const QString program = arguments.takeFirst();
    arguments << file;
    if (QProcess::startDetached(program, arguments)) return {};
    return tr("The program \"%1\" could not be started.").arg(program);
  }
};

// Set only by SetLauncher; while null, Launcher() returns the static SystemLauncher.
PictureLauncher* installed = nullptr;

}  // namespace

PictureLauncher& Launcher() {
  static SystemLauncher system;
  return installed != nullptr ? *installed : system;
}

void SetLauncher(PictureLauncher* launcher) { installed = launcher; }

QString ExternalEditorProgram() { return Preferences()->value(ProgramKey()).toString(); }

void SetExternalEditorProgram(const QString& program) {
  const std::unique_ptr<QSettings> settings = Preferences();
  if (program.trimmed().isEmpty()) {
    settings->remove(ProgramKey());
  } else {
    settings->setValue(ProgramKey(), program.trimmed());
  }
}

}  // namespace zil::ui
