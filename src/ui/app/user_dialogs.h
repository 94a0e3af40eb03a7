#pragma once
// Every dialog and message box of the windows goes through this small interface, so
// that tests can answer them without a display and without blocking.
#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "core/import_export/image_export.h"

namespace zil::ui {

// What a file dialog is asked for. Filter uses the "description|pattern|..." form;
// empty means no filter list (the initial name, such as "*.bmp", is the only narrowing).
struct FileRequest {
  QString Title;
  QString InitialName;
  QString Filter;
  QString DefaultSuffix;
  bool Multiple = false;
  // An open dialog also takes a single name that does not exist as typed: the caller
  // finds the file it means (a library name typed without its extension).
  bool AcceptTypedName = false;
  // A save dialog's default suffix follows the filter chosen in it, when that filter is
  // a single "*.ext" pattern: a name typed without an extension gets the chosen kind's.
  bool SuffixFromFilter = false;
};

// Where an export goes and in which file format.
struct ExportChoice {
  QString Folder;
  ExportFormat Format = ExportFormat::Bmp;
};

// What a dialog of two whole numbers asks for (the offsets of a range: dx and dy, x and y).
struct NumberPairRequest {
  QString Title;
  QString FirstLabel;
  QString SecondLabel;
  int First = 0;
  int Second = 0;
};

struct NumberRequest {
  QString Title;
  QString Label;
  int Value = 0;  // offered first
  int Minimum = 0;
  int Maximum = 0;
};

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
  // The start-up question about work recovered after a crash, with Restore as its
  // default button (Return restores). True unless the user chose to delete the work:
  // closing the box restores too, so nothing is deleted without that choice.
  virtual bool AskRestore(const QString& text) = 0;
};

// The dialogs in use: Qt's own unless a test installed others.
UserDialogs& Dialogs();
// Installs `dialogs` (not owned); null goes back to Qt's dialogs.
void SetDialogs(UserDialogs* dialogs);

// "desc|pattern|desc|pattern" as Qt's name filters ("desc (pattern);;...").
QString QtNameFilters(const QString& filter);

// The caption of the main window and of the application's boxes, in the user's language.
QString AppTitle();

// Whether the files of one export may be written: true when none of `paths` is there
// yet, else the user's answer to replacing the first that is. The save dialogs ask
// nothing themselves, and a sprite sheet also writes a file the user did not name.
bool MayReplaceFiles(const QStringList& paths);

}  // namespace zil::ui
