#pragma once
// The one way the windows report a failure: the application's error box, the message in
// the user's language. Nothing a window does after a failure depends on the box: reporting
// never throws, running out of memory shows the message prepared for it without building
// one, and a box that cannot be shown leaves its message on stderr.
#include <QString>
#include <exception>

namespace zil::ui {

// The text of the error box: the message with a full stop appended when its last
// character sorts after ".".
QString ErrorBoxText(const QString& message);

// Shows `message`, a complete sentence in the user's language.
void ReportFailure(const QString& message) noexcept;
// Shows what `error` says (the core's messages through CoreMessageText).
void ReportFailure(const std::exception& error) noexcept;

}  // namespace zil::ui
