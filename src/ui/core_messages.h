#pragma once
// The core speaks no Qt and knows nothing of translations: its messages are complete
// texts. The few that are in Korean are recognised here, so that a window shows them
// in the user's language like every text of its own.
#include <QString>
#include <string>

namespace zil::ui {

// `message` (UTF-8) as a window shows it: translated when it is one of the core's
// Korean messages, else as it is.
QString CoreMessageText(const std::string& message);

}  // namespace zil::ui
