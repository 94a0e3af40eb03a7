#include "ui/app/translation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace zil::ui {

namespace {

// "en", "en-US", "en_GB" -> "en"; "C" stays "C".
QString PrimaryLanguage(const QString& name) { return name.section(QLatin1Char('-'), 0, 0).section('_', 0, 0); }

}  // namespace

UiLanguage ChooseLanguage(const QStringList& uiLanguages) {
  for (const QString& name : uiLanguages) {
    const QString primary = PrimaryLanguage(name).toLower();
    if (primary == QLatin1String("en")) return UiLanguage::English;
    if (primary == QLatin1String("ko")) return UiLanguage::Korean;
  }
  return UiLanguage::Korean;
}

std::unique_ptr<QTranslator> LoadTranslator(UiLanguage language) {
  auto translator = std::make_unique<QTranslator>();
  // Built into the program as resources: there is no file to install or to lose.
  const QString file =
      language == UiLanguage::English ? QStringLiteral(":/i18n/ziledit_en.qm") : QStringLiteral(":/i18n/ziledit_ko.qm");
  if (!translator->load(file)) return nullptr;
  return translator;
}

void InstallSystemTranslation(QCoreApplication& app) {
  std::unique_ptr<QTranslator> translator = LoadTranslator(ChooseLanguage(QLocale::system().uiLanguages()));
  if (!translator) return;
  translator->setParent(&app);
  QCoreApplication::installTranslator(translator.release());
}

}  // namespace zil::ui
