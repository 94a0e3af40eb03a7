#include "ui/app/error_guard.h"

#include <cstdio>
#include <exception>
#include <new>

#include "core/support/version.h"
#include "ui/app/app_icon.h"
#include "ui/app/core_messages.h"
#include "ui/app/translation.h"
#include "ui/app/user_dialogs.h"

namespace zil::ui {

QString ErrorBoxText(const QString& message) {
  if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
  return message;
}

void ShowErrorBox(const QString& message) { Dialogs().ShowError(ErrorBoxText(message)); }

namespace {

// Shows the text `makeText` makes in the error box; never throws. When the box cannot
// be shown, `fallback` goes to the standard error.
template <typename MakeText>
void ReportText(const MakeText& makeText, const char* fallback) noexcept {
  try {
    ShowErrorBox(makeText());
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  } catch (...) {
    std::fprintf(stderr, "%s\n", fallback);
  }
}

}  // namespace

void ReportError(const std::exception& error) noexcept {
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) return ReportOutOfMemory();
  ReportText([&] { return CoreMessageText(error); }, error.what());
}

EditorApplication::EditorApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // The texts are chosen before anything makes one: the translator goes in first, and
  // the message of running out of memory is prepared in the user's language.
  InstallSystemTranslation(*this);
  setApplicationName(QStringLiteral("ziledit"));
  setApplicationVersion(QString::fromLatin1(kVersion));
  setApplicationDisplayName(AppTitle());
  // Both windows take the application's icon; the desktop file name ties the running
  // program to its menu entry (and that entry's icon) where the desktop asks.
  setWindowIcon(ApplicationIcon());
  setDesktopFileName(QStringLiteral("ziledit"));
  PrepareOutOfMemoryReports();
}

bool EditorApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ReportError(error);
  } catch (...) {
    ReportText([] { return QCoreApplication::translate("ErrorGuard", "Unknown error"); }, "Unknown error");
  }
  // The handler ended early; the event counts as handled so it goes nowhere else.
  return true;
}

}  // namespace zil::ui
