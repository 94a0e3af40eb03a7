/*
 * Turns a core exception into the text shown to the user: a palette that cannot be read gets a
 * translated message with its path, and anything else shows what() unchanged.
 */
#include "ui/app/core_messages.h"

#include <QCoreApplication>

#include "core/formats/palette/palette_text.h"

namespace zil::ui {

QString CoreMessageText(const std::exception& error) {
  if (const auto* unreadable = dynamic_cast<const PaletteUnreadableError*>(&error)) {
    return QCoreApplication::translate("CoreMessages", "%1은 인식할 수 없는 파일 입니다.")
        .arg(QString::fromUtf8(unreadable->Path().c_str()));
  }
  return QString::fromUtf8(error.what());
}

}  // namespace zil::ui
