#include "ui/app/ui_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace zil::ui {

namespace {

QString ChooseFamily() {
  const QStringList installed = QFontDatabase::families();
  for (const char* family : {"굴림체", "NanumGothicCoding", "NanumGothic"}) {
    const QString name = QString::fromUtf8(family);
    if (installed.contains(name, Qt::CaseInsensitive)) return name;
  }
  return QStringLiteral("Monospace");
}

}  // namespace

QFont UiFont() {
  // Looking the families up once: every window and label asks for this font.
  static const QString family = ChooseFamily();
  QFont font(family);
  font.setPixelSize(12);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

}  // namespace zil::ui
