// The choice of language, the translations' completeness, the windows' texts under
// them and ziledit's command line.
#include "ui/app/translation.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>
#include <memory>

#include "core/formats/palette/palette_text.h"
#include "core/support/version.h"
#include "ui/app/command_line.h"
#include "ui/app/core_messages.h"
#include "ui/document/image_clipboard.h"
#include "ui/library_window/library_window.h"

namespace zil::ui {
namespace {

// The cases expect the first entry whose whole code, before any hyphen or underscore, is en or ko
// to decide. "eng" and "kor" therefore do not count, and C, POSIX, other languages or an empty
// list all fall to Korean.
TEST(ChooseLanguage, FirstEnglishOrKoreanLanguageDecides) {
  struct Case {
    const char* what;
    QStringList languages;
    UiLanguage expected;
  };
  const Case cases[] = {
      {"LANG=en_US.UTF-8", {"en-US", "en"}, UiLanguage::English},
      {"LANGUAGE=en", {"en"}, UiLanguage::English},
      {"underscore form", {"en_GB"}, UiLanguage::English},
      {"LANG=ko_KR.UTF-8", {"ko-KR", "ko"}, UiLanguage::Korean},
      {"LANG=C", {"C"}, UiLanguage::Korean},
      {"POSIX", {"POSIX"}, UiLanguage::Korean},
      {"Korean before English", {"ko", "en"}, UiLanguage::Korean},
      {"English after another language", {"de", "en"}, UiLanguage::English},
      {"neither", {"fr"}, UiLanguage::Korean},
      {"none at all", {}, UiLanguage::Korean},
      {"not a prefix match", {"eng", "kor"}, UiLanguage::Korean},
  };
  // The case's description is streamed after a failed check, so the report names the failing
  // entry.
  for (const Case& c : cases) EXPECT_EQ(ChooseLanguage(c.languages), c.expected) << c.what;
}

// Every entry of each translation is finished, says something and keeps the source's
// place holders: a text the program shows must never come out empty, stay untranslated
// or lose what %1 stands for.
TEST(Translations, EveryTextHasItsTranslation) {
  // A percent sign followed by one digit, so %1 and %2 are found; a %10 would be found as %1.
  const QRegularExpression placeHolder(QStringLiteral("%[0-9]"));
  // Sorting makes the comparison ignore the order of place holders, so a translation may move
  // them. A repeated place holder counts each time it appears.
  const auto placeHolders = [&](const QString& text) {
    QStringList found;
    for (const QRegularExpressionMatch& match : placeHolder.globalMatch(text)) found << match.captured();
    found.sort();
    return found;
  };
  // Both files are in the Qt Linguist TS format, and their paths come from the two macros.
  for (const char* path : {ZIL_KOREAN_TRANSLATIONS_FILE, ZIL_ENGLISH_TRANSLATIONS_FILE}) {
    QFile file(QString::fromUtf8(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    QXmlStreamReader xml(&file);
    int messages = 0;
    QString context;
    QString source;
    while (!xml.atEnd()) {
      // Only start tags are examined; text, end tags and everything else are skipped.
      if (xml.readNext() != QXmlStreamReader::StartElement) continue;
      // A context's name element comes before that context's messages, so context holds the one
      // the following entries belong to.
      if (xml.name() == QLatin1String("name")) {
        context = xml.readElementText();
      } else if (xml.name() == QLatin1String("source")) {
        // IncludeChildElements reads a source that holds nested elements whole, instead of
        // stopping with an error.
        source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
      } else if (xml.name() == QLatin1String("translation")) {
        ++messages;
        const QString type = xml.attributes().value(QLatin1String("type")).toString();
        const QString translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        // The path, context and source text identify the entry in any failure message.
        const std::string where = path + (QStringLiteral(": ") + context + QStringLiteral(": ") + source).toStdString();
        // "unfinished", "vanished" or "obsolete": a text not translated, or one the code dropped.
        EXPECT_TRUE(type.isEmpty()) << "type=\"" << type.toStdString() << "\": " << where;
        // trimmed() makes a translation made only of spaces count as empty.
        EXPECT_FALSE(translation.trimmed().isEmpty()) << where;
        // For example, a source "%1 is not %2" needs a translation that holds both %1 and %2, in
        // any order.
        EXPECT_EQ(placeHolders(translation), placeHolders(source)) << where;
      }
    }
    // A parse error ends the loop early and leaves entries unchecked, so it fails the test
    // outright.
    ASSERT_FALSE(xml.hasError()) << path << ": " << xml.errorString().toStdString();
    // Catches a file that parses but holds no messages, which would otherwise pass every check
    // above.
    EXPECT_GT(messages, 0) << path;
  }
}

// Installs the translation into `language` for as long as it lives.
class InstalledTexts {
 public:
  // When LoadTranslator gives null, nothing is installed and loaded() reports false, so a test can
  // assert before relying on the texts.
  explicit InstalledTexts(UiLanguage language) : translator_(LoadTranslator(language)) {
    if (translator_) QCoreApplication::installTranslator(translator_.get());
  }
  // Removing the translator here keeps one test's language from reaching the tests that run after
  // it.
  ~InstalledTexts() {
    if (translator_) QCoreApplication::removeTranslator(translator_.get());
  }
  bool loaded() const { return translator_ != nullptr; }

 private:
  std::unique_ptr<QTranslator> translator_;
};

// Goes from the SpinTransparent control to its parent widget and takes a QLabel under it. Returns
// an empty text when that parent has no label.
QString TransparentCaption(const LibraryWindow& window) {
  const QWidget* panel = window.findChild<QWidget*>(QStringLiteral("SpinTransparent"))->parentWidget();
  const QLabel* label = panel->findChild<QLabel*>();
  return label ? label->text() : QString();
}

// The first window is built and destroyed before any translator is installed, so it shows the
// designed Korean text. Only the window made under the English translator shows English.
TEST(EnglishTranslation, ListWindowShowsEnglishOnlyWithTheTranslator) {
  ImageClipboard clipboard;
  {
    LibraryWindow korean(clipboard);
    EXPECT_EQ(TransparentCaption(korean), QStringLiteral("투명"));
  }
  InstalledTexts english(UiLanguage::English);
  ASSERT_TRUE(english.loaded());
  LibraryWindow window(clipboard);
  EXPECT_EQ(TransparentCaption(window), QStringLiteral("Transparent"));
  EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("btnAddBmp"))->toolTip(), QStringLiteral("Load bitmap files"));
}

// The Korean translation gives Korean to the texts added to the design and leaves the
// designed ones, English or Korean, as they are, even where the same English word is
// translated in another place ("Cut" as a step of the history).
TEST(KoreanTranslation, TranslatesAddedTextsAndKeepsDesignedOnes) {
  // The Korean translator is loaded like the English one; loaded() guards against a missing file.
  InstalledTexts korean(UiLanguage::Korean);
  ASSERT_TRUE(korean.loaded());
  ImageClipboard clipboard;
  LibraryWindow window(clipboard);
  EXPECT_EQ(window.findChild<QAction*>(QStringLiteral("actEditExternally"))->text(),
            QStringLiteral("외부 프로그램으로 편집"));
  // The tool tip keeps its designed English even though "Cut" has a Korean translation, because
  // lookups go by context and only the ClipboardActions context translates it.
  EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("btnCut"))->toolTip(), QStringLiteral("Cut"));
  EXPECT_EQ(TransparentCaption(window), QStringLiteral("투명"));
  EXPECT_EQ(QCoreApplication::translate("ClipboardActions", "Cut"), QStringLiteral("잘라내기"));
}

// The palette error is the only one given its own text. Without a translator it shows the core's
// message, and with English it gets an English sentence; a plain Error's message passes unchanged
// either way.
TEST(CoreMessageText, TranslatesTheKoreanPaletteMessageAndPassesOthers) {
  const PaletteUnreadableError unreadable("/art/a.pal");
  const Error other("Stream read error");
  EXPECT_EQ(CoreMessageText(unreadable), QString::fromStdString(PaletteUnreadableMessage("/art/a.pal")));
  EXPECT_EQ(CoreMessageText(other), QStringLiteral("Stream read error"));
  InstalledTexts english(UiLanguage::English);
  ASSERT_TRUE(english.loaded());
  EXPECT_EQ(CoreMessageText(unreadable), QStringLiteral("/art/a.pal is not a file that can be recognised."));
  EXPECT_EQ(CoreMessageText(other), QStringLiteral("Stream read error"));
}

// Options still count after "-platform offscreen", and everything after "--" is taken as a library
// name.
TEST(CommandLine, HelpAndVersionAreToldApartFromLibraries) {
  struct Case {
    QStringList arguments;
    bool expected;
  };
  const Case cases[] = {
      {{"ziledit"}, false},
      {{"ziledit", "--version"}, true},
      {{"ziledit", "-v"}, true},
      {{"ziledit", "--help"}, true},
      {{"ziledit", "-h"}, true},
      {{"ziledit", "a.zil", "b.zil"}, false},
      {{"ziledit", "-platform", "offscreen", "--version"}, true},
      {{"ziledit", "--", "--help"}, false},  // a library that is named so
  };
  for (const Case& c : cases)
    EXPECT_EQ(AsksForHelpOrVersion(c.arguments), c.expected) << c.arguments.join(' ').toStdString();
}

// The real program, without any display: help and version need none.
struct EditorRun {
  int exitCode = -1;
  QString output;
  QString errors;
};

// Runs the built editor with a 30-second limit. The result's exitCode stays -1 after a timeout or
// an abnormal exit.
EditorRun RunEditor(const QStringList& arguments, bool offscreen) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Removing every display variable makes the run show that the option needs no display. Offscreen
  // gives the toolkit a platform that starts without one.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    environment.remove(QString::fromLatin1(name));
  if (offscreen) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // Fixes the language environment, so the run does not depend on the caller's locale.
  environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(ZIL_EDITOR), arguments);
  EditorRun run;
  // After a timeout the run comes back with exitCode -1 and no output or errors read.
  if (!process.waitForFinished(30000)) return run;
  // A crash maps to -1, which no expected exit code equals.
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.output = QString::fromLocal8Bit(process.readAllStandardOutput());
  run.errors = QString::fromLocal8Bit(process.readAllStandardError());
  return run;
}

// Both version spellings must print exactly the name, kVersion and a newline on standard output,
// and exit with 0.
TEST(CommandLine, VersionAndHelpPrintWithoutADisplay) {
  for (const char* option : {"--version", "-v"}) {
    const EditorRun run = RunEditor({QString::fromLatin1(option)}, false);
    EXPECT_EQ(run.exitCode, 0) << option << run.errors.toStdString();
    EXPECT_EQ(run.output, QStringLiteral("ziledit %1\n").arg(QString::fromLatin1(kVersion))) << option;
  }
  const EditorRun help = RunEditor({QStringLiteral("--help")}, false);
  EXPECT_EQ(help.exitCode, 0) << help.errors.toStdString();
  EXPECT_TRUE(help.output.contains(QStringLiteral("[LIBRARY...]"))) << help.output.toStdString();
  EXPECT_TRUE(help.output.contains(QStringLiteral("--version"))) << help.output.toStdString();
}

// A wrong use is told apart from a failure of the work, as zil tells them: status 2,
// what is wrong, the usage line and where the help is.
TEST(CommandLine, UnknownOptionIsRefusedBeforeAnyWindow) {
  // This run gets the offscreen platform, unlike the help and version runs.
  const EditorRun run = RunEditor({QStringLiteral("--no-such-option")}, true);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.errors.contains(QStringLiteral("no-such-option"))) << run.errors.toStdString();
  EXPECT_TRUE(run.errors.contains(QStringLiteral("[LIBRARY...]"))) << run.errors.toStdString();
  EXPECT_TRUE(run.errors.contains(QStringLiteral("--help"))) << run.errors.toStdString();
  // Nothing may reach standard output; the complaint, the usage line and the pointer to the help
  // all go to standard error.
  EXPECT_TRUE(run.output.isEmpty()) << run.output.toStdString();
}

}  // namespace
}  // namespace zil::ui
