#include "ui/widgets/int_text.h"

#include <QCoreApplication>

#include "core/support/text_util.h"

namespace zil::ui {

int StrToInt(const QString& text) {
  qsizetype start = 0;
  while (start < text.size() && text[start] == QLatin1Char(' ')) ++start;
  const std::string digits = text.mid(start).toStdString();
  // The shared reader answers with the fallback on failure: two different fallbacks
  // tell a real value from a failure.
  const int value = IntFromText(digits, 0);
  if (value == 0 && IntFromText(digits, 1) == 1) {
    throw ConvertError(
        QCoreApplication::translate("StrToInt", "'%1' is not a valid integer value").arg(text).toStdString());
  }
  return value;
}

}  // namespace zil::ui
