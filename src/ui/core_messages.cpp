#include "ui/core_messages.h"

#include <QCoreApplication>

#include "core/palette_text.h"

namespace zil::ui {

QString CoreMessageText(const std::string& message) {
  // The palette reader's message is the path followed by a fixed Korean sentence.
  const std::string unreadableSuffix = PaletteUnreadableMessage(std::string());
  if (message.size() > unreadableSuffix.size() && message.ends_with(unreadableSuffix)) {
    const std::string path = message.substr(0, message.size() - unreadableSuffix.size());
    return QCoreApplication::translate("CoreMessages", "%1은 인식할 수 없는 파일 입니다.").arg(QString::fromUtf8(path));
  }
  return QString::fromUtf8(message);
}

}  // namespace zil::ui
