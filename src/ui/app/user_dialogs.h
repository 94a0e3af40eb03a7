#pragma once
// Every dialog and message box of the windows goes through this small interface, so
// that tests can answer them without a display and without blocking.
#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "ui/app/dialog_requests.h"

namespace zil::ui {

// The button of a question that Return presses.
enum class DefaultButton { Yes, No };

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;
  // A question box with Yes and No; true only for Yes. A question whose Yes throws
  // work away makes No its default, so Return alone never loses anything.
  virtual bool AskYesNo(const QString& title, const QString& text,
                        DefaultButton defaultButton = DefaultButton::Yes) = 0;
  // The application's error box: error icon, the application title as caption.
  virtual void ShowError(const QString& text) = 0;
  // A plain message box with an OK button.
  virtual void ShowMessage(const QString& text) = 0;
  // Existing files chosen by the user, in the dialog's order; empty when cancelled.
  virtual QStringList OpenFileNames(const FileRequest& request) = 0;
  // The chosen path, or empty when cancelled. Replacing a file is not questioned.
  virtual QString SaveFileName(const FileRequest& request) = 0;
  virtual std::optional<QColor> PickColor(const QColor& initial) = 0;
  // A folder (which need not exist yet) and a file format; nothing when cancelled.
  virtual std::optional<ExportChoice> ChooseExportFolder() = 0;
  // Two whole numbers typed by the user, or nothing when cancelled.
  virtual std::optional<std::pair<int, int>> AskNumberPair(const NumberPairRequest& request) = 0;
  // One whole number within the request's bounds; empty when cancelled.
  virtual std::optional<int> AskNumber(const NumberRequest& request) = 0;
  // The place in the request's Choices of the one chosen; empty when cancelled.
  virtual std::optional<int> AskChoice(const ChoiceRequest& request) = 0;
  // A line of text (empty allowed); nothing when cancelled.
  virtual std::optional<QString> AskText(const TextRequest& request) = 0;
  // The start-up question about work recovered after a crash, with Restore as its
  // default button (Return restores). True unless the user chose to delete the work:
  // closing the box restores too, so nothing is deleted without that choice.
  virtual bool AskRestore(const QString& text) = 0;
};

// The dialogs in use: Qt's own unless a test installed others.
UserDialogs& Dialogs();
// Installs `dialogs` (not owned); null goes back to Qt's dialogs.
void SetDialogs(UserDialogs* dialogs);

// The caption of the main window and of the application's boxes, in the user's language.
QString AppTitle();

// Whether the files of one export may be written: true when none of `paths` is there
// yet, else the user's answer to replacing the first that is. The save dialogs ask
// nothing themselves, and a sprite sheet also writes a file the user did not name.
bool MayReplaceFiles(const QStringList& paths);

}  // namespace zil::ui
