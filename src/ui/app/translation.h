#pragma once
// The language of the windows' texts. The texts in the code are the editor's own,
// Korean and English mixed; the translations built into the program show them all in
// English to an English user, and to a Korean one the designed texts as they are with
// Korean for the rest.
#include <QStringList>
#include <memory>

class QCoreApplication;
class QTranslator;

namespace zil::ui {

enum class UiLanguage { Korean, English };

// The language for the user's languages in order of preference (as
// QLocale::uiLanguages() lists them: "en-US", "ko-KR", "C" ...): the first that is
// English or Korean decides; with neither, Korean.
UiLanguage ChooseLanguage(const QStringList& uiLanguages);

// The translator that turns the editor's texts into `language`, or null when it cannot
// be loaded (the texts then show as the code has them).
std::unique_ptr<QTranslator> LoadTranslator(UiLanguage language);

// Installs the translator for the system's languages, owned by `app`. Done before any
// window or message is made: texts are translated when they are made.
void InstallSystemTranslation(QCoreApplication& app);

}  // namespace zil::ui
