#include "ui/app/pattern_file_dialog.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace zil::ui {

QStringList NamePatterns(const QString& text) {
  QStringList patterns;
  bool wildcard = false;
  for (const QString& part : text.split(QLatin1Char(';'))) {
    const QString pattern = part.trimmed();
    if (pattern.isEmpty()) continue;
    wildcard = wildcard || pattern.contains(QLatin1Char('*')) || pattern.contains(QLatin1Char('?'));
    patterns << pattern;
  }
  return wildcard ? patterns : QStringList();
}

PatternFileDialog::PatternFileDialog(QWidget* parent, const FileRequest& request) : QFileDialog(parent, request.Title) {
  // Qt's own dialog on every desktop, so the name box follows the rules above.
  setOption(QFileDialog::DontUseNativeDialog);
  setOption(QFileDialog::ReadOnly, false);
  if (!request.DefaultSuffix.isEmpty()) setDefaultSuffix(request.DefaultSuffix);
  if (request.Filter.isEmpty()) {
    HideFilterList();
  } else {
    requestFilters_ = QtNameFilters(request.Filter).split(QStringLiteral(";;"));
    setNameFilters(requestFilters_);
  }
  nameBox_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (nameBox_ != nullptr) nameBox_->installEventFilter(this);
  if (!ApplyPattern(request.InitialName) && !request.InitialName.isEmpty()) selectFile(request.InitialName);
}

// Without a filter list the pattern in the name box is the only narrowing, so the list's
// box would only repeat it.
void PatternFileDialog::HideFilterList() {
  for (const char* name : {"fileTypeCombo", "fileTypeLabel"}) {
    if (auto* widget = findChild<QWidget*>(QString::fromLatin1(name))) widget->hide();
  }
}

QString PatternFileDialog::NameBoxText() const { return nameBox_ != nullptr ? nameBox_->text() : QString(); }

bool PatternFileDialog::ApplyPattern(const QString& text) {
  const QString typed = text.trimmed();
  // A folder before the pattern ("art/*.bmp") opens that folder as well.
  const qsizetype slash = typed.lastIndexOf(QLatin1Char('/'));
  const QString name = typed.mid(slash + 1);
  const QStringList patterns = NamePatterns(name);
  if (patterns.isEmpty()) return false;
  if (slash >= 0) setDirectory(directory().absoluteFilePath(typed.left(slash + 1)));
  const QString filter = patterns.join(QLatin1Char(' '));
  if (requestFilters_.isEmpty()) {
    setNameFilter(filter);
  } else {
    setNameFilters(QStringList{filter} + requestFilters_);
    selectNameFilter(filter);
  }
  if (nameBox_ != nullptr) nameBox_->setText(name);
  return true;
}

void PatternFileDialog::accept() {
  if (ApplyPattern(NameBoxText())) return;
  QFileDialog::accept();
}

bool PatternFileDialog::eventFilter(QObject* watched, QEvent* event) {
  // Return on a pattern re-filters even while the confirm button is disabled (it is, as no
  // file of that name exists).
  if (watched == nameBox_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && ApplyPattern(NameBoxText())) return true;
  }
  return QFileDialog::eventFilter(watched, event);
}

}  // namespace zil::ui
