#pragma once
// The language of the windows' texts. The texts in the code are the editor's own,
// Korean and English mixed; an English user gets them all in English from the
// translation built into the program.
#include <QStringList>
#include <memory>

class QCoreApplication;
class QTranslator;

namespace zil::ui {

enum class UiLanguage { Korean, English };

// The language for the user's languages in order of preference (as
// QLocale::uiLanguages() lists them: "en-US", "ko-KR", "C" ...): the first that is
// English or Korean decides; with neither, the editor's own texts are shown.
UiLanguage ChooseLanguage(const QStringList& uiLanguages);

// The translator that turns the editor's texts into `language`, or null when its own
// texts are already in that language.
std::unique_ptr<QTranslator> LoadTranslator(UiLanguage language);

// Installs the translator for the system's languages, owned by `app`. Done before any
// window or message is made: texts are translated when they are made.
void InstallSystemTranslation(QCoreApplication& app);

}  // namespace zil::ui
