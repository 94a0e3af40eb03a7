#pragma once
// The file dialog of the windows' commands. A wildcard pattern in the name box, such as
// "*.bmp", narrows the listing to the files it matches: the add-bitmaps and load-palette
// commands start the dialog with one, and the user may type another and press Return
// (or Open) to list those files instead. Only a name without wildcards confirms the
// dialog; a pattern is never looked for as a file.
#include <QFileDialog>
#include <QStringList>

#include "ui/app/dialog_requests.h"

class QLineEdit;

namespace zil::ui {

// The patterns of a name box text ("*.bmp", "*.bmp;*.dib"), or none when the text
// names a file rather than a pattern.
QStringList NamePatterns(const QString& text);

class PatternFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  PatternFileDialog(QWidget* parent, const FileRequest& request);

  QString NameBoxText() const;
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Lists only what `text` matches when it is a pattern; false when it is a file name.
  bool ApplyPattern(const QString& text);
  void HideFilterList();

  QStringList requestFilters_;  // the request's own filter list, offered after a typed pattern
  QLineEdit* nameBox_ = nullptr;
};

}  // namespace zil::ui
