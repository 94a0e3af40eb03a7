#include "ui/app/editor_application.h"

#include <cstdio>
#include <exception>

#include "core/support/version.h"
#include "ui/app/app_icon.h"
#include "ui/app/error_report.h"
#include "ui/app/out_of_memory.h"
#include "ui/app/translation.h"

namespace zil::ui {

EditorApplication::EditorApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // The texts are chosen before anything makes one: the translator goes in first, and
  // the message of running out of memory is prepared in the user's language.
  InstallSystemTranslation(*this);
  DescribeApplication();
  PrepareOutOfMemoryReports();
}

// No display name is set: the toolkit would add it to every window's title ("New-0 —
// ..."), and each window and box gives its caption whole. The application's title is
// the main window's caption and the error box's.
void EditorApplication::DescribeApplication() {
  setApplicationName(QStringLiteral("ziledit"));
  setApplicationVersion(QString::fromLatin1(kVersion));
  // Both windows take the application's icon; the desktop file name ties the running
  // program to its menu entry (and that entry's icon) where the desktop asks.
  setWindowIcon(ApplicationIcon());
  setDesktopFileName(QStringLiteral("ziledit"));
}

bool EditorApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ReportFailure(error);
  } catch (...) {
    try {
      ReportFailure(QCoreApplication::translate("EditorApplication", "Unknown error"));
    } catch (...) {
      std::fputs("Unknown error\n", stderr);
    }
  }
  // The handler ended early; the event counts as handled so it goes nowhere else.
  return true;
}

}  // namespace zil::ui
