#include "ui/error_guard.h"

#include <exception>

#include "ui/user_dialogs.h"

namespace zil::ui {

QString ErrorBoxText(const QString& message) {
  if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
  return message;
}

void ShowErrorBox(const QString& message) { Dialogs().ShowError(ErrorBoxText(message)); }

EditorApplication::EditorApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(kAppTitle);
  setApplicationDisplayName(kAppTitle);
}

bool EditorApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowErrorBox(QString::fromUtf8(error.what()));
  } catch (...) {
    ShowErrorBox(QStringLiteral("Unknown error"));
  }
  // The handler ended early; the event counts as handled so it goes nowhere else.
  return true;
}

}  // namespace zil::ui
