#pragma once
// The core speaks no Qt and knows nothing of translations: its messages are complete
// texts. The few that are in Korean come with errors of their own types, known here, so
// that a window shows them in the user's language like every text of its own.
#include <QString>
#include <exception>

namespace zil::ui {

// The message of `error` (UTF-8) as a window shows it: translated when it is one of the
// core's Korean messages, else as it is.
QString CoreMessageText(const std::exception& error);

}  // namespace zil::ui
