/*
 * Catches exceptions that escape event handlers in the application's notify and shows them in the
 * error box. Out-of-memory goes to ReportOutOfMemory instead of building a message. When even
 * showing the box fails, the message is written to stderr.
 */
#include "ui/error_guard.h"

#include <cstdio>
#include <exception>
#include <new>

#include "ui/user_dialogs.h"

namespace zil::ui {

QString ErrorBoxText(const QString& message) {
  // Compares character codes: "Disk full" ends in 'l', which sorts after '.', so it gets a full
  // stop; "Done." or "Failed!" ('!' sorts before '.') stay as they are.
  if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
  return message;
}

void ShowErrorBox(const QString& message) { Dialogs().ShowError(ErrorBoxText(message)); }

namespace {

void ReportMessage(const char* message) noexcept {
  try {
    ShowErrorBox(QString::fromUtf8(message));
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  } catch (...) {
    std::fprintf(stderr, "%s\n", message);
  }
}

}  // namespace

void ReportError(const std::exception& error) noexcept {
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) return ReportOutOfMemory();
  ReportMessage(error.what());
}

EditorApplication::EditorApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(kAppTitle);
  setApplicationDisplayName(kAppTitle);
  ReserveMemoryForReports();
}

bool EditorApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ReportError(error);
  } catch (...) {
    ReportMessage("Unknown error");
  }
  // The handler ended early; the event counts as handled so it goes nowhere else.
  return true;
}

}  // namespace zil::ui
