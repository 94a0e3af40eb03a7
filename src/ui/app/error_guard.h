#pragma once
// The one place where errors raised inside event handlers end: the handler stops and
// the application's error box shows the message.
#include <QApplication>
#include <QString>
#include <exception>
#include <new>

#include "ui/app/out_of_memory.h"

namespace zil::ui {

// The text of the error box: the message with a full stop appended when its last
// character sorts after ".".
QString ErrorBoxText(const QString& message);

// Shows `message` in the application's error box.
void ShowErrorBox(const QString& message);

// Shows `error` in the error box; never throws. Running out of memory shows the
// prepared message instead of building one, and an error box that cannot be shown
// leaves its message on stderr: the editor goes on with its documents either way.
void ReportError(const std::exception& error) noexcept;

// Runs a handler. An error it raises ends the handler here and shows in the error box.
template <typename Handler>
void RunGuarded(const Handler& handler) {
  try {
    handler();
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  } catch (const std::exception& error) {
    ReportError(error);
  }
}

// A handler for a signal, guarded as above. Signals reach our handlers through the
// toolkit's own frames, which are not built to be unwound through, so their handlers
// catch here; events that reach our overrides are caught by EditorApplication::notify.
template <typename Handler>
auto Guarded(Handler handler) {
  return [handler = std::move(handler)] { RunGuarded(handler); };
}

class EditorApplication : public QApplication {
 public:
  EditorApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace zil::ui
