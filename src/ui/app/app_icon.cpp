#include "ui/app/app_icon.h"

namespace zil::ui {

QIcon ApplicationIcon() {
  // Pictures drawn for each size, not one scaled: the small ones are drawn to whole pixels.
  QIcon icon;
  for (const int size : {16, 32, 48, 128, 256})
    icon.addFile(QStringLiteral(":/icons/ziledit-%1.png").arg(size), QSize(size, size));
  return icon;
}

}  // namespace zil::ui
