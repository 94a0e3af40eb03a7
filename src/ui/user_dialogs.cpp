/*
 * Provides the Qt implementation of the user dialog interface and a switch that lets another
 * implementation stand in for it. Dialogs() returns the installed object when one is set and
 * otherwise a single Qt object made on first use; SetDialogs(nullptr) returns to the Qt one. Each
 * Qt dialog is modal, run with exec and parented to the application's active window. QtNameFilters
 * turns a pipe-separated filter into the name filter text Qt's file dialog takes.
 */
#include "ui/user_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace zil::ui {

namespace {

class TQtDialogs : public TUserDialogs {
 public:
  bool AskYesNo(const QString& title, const QString& text) override {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    // Anything other than Yes, including closing the box, counts as no.
    return box.exec() == QMessageBox::Yes;
  }

  void ShowError(const QString& text) override {
    QMessageBox box(QMessageBox::Critical, kAppTitle, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
  }

  void ShowMessage(const QString& text) override {
    QMessageBox box(QMessageBox::NoIcon, kAppTitle, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
  }

  QStringList OpenFileNames(const TFileRequest& request) override {
    QFileDialog dialog(QApplication::activeWindow(), request.Title);
    Prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.Multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // A cancelled dialog gives an empty list; Multiple chooses between one and several existing
    // files.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
  }

  QString SaveFileName(const TFileRequest& request) override {
    QFileDialog dialog(QApplication::activeWindow(), request.Title);
    Prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // No overwrite question is asked here, so choosing an existing file returns its name without a
    // prompt.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Cancelling, or accepting with no file selected, returns an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
  }

  std::optional<QColor> PickColor(const QColor& initial) override {
    const QColor chosen = QColorDialog::getColor(initial, QApplication::activeWindow());
    // getColor returns an invalid colour when cancelled, which becomes nullopt.
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
  }

 private:
  static void Prepare(QFileDialog& dialog, const TFileRequest& request) {
    dialog.setOption(QFileDialog::ReadOnly, false);
    // The request's filter comes in pipe form and is converted before Qt sees it.
    if (!request.Filter.isEmpty()) dialog.setNameFilter(QtNameFilters(request.Filter));
    if (!request.DefaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.DefaultSuffix);
    // A pattern in the name box narrows the listing like a filter does.
    if (!request.InitialName.isEmpty()) dialog.selectFile(request.InitialName);
  }
};

// Made on first use and kept for the rest of the program.
TQtDialogs& QtDialogs() {
  static TQtDialogs dialogs;
  return dialogs;
}

// Null until SetDialogs installs another implementation.
TUserDialogs* installed = nullptr;

}  // namespace

TUserDialogs& Dialogs() { return installed ? *installed : QtDialogs(); }

void SetDialogs(TUserDialogs* dialogs) { installed = dialogs; }

// Parts pair as description then patterns, patterns split by ';': "Images|*.bmp;*.png|All|*.*"
// gives "Images (*.bmp *.png);;All (*.*)". A last part without a partner is dropped, and an empty
// filter gives an empty string.
QString QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString pattern = parts[i + 1];
    pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << QStringLiteral("%1 (%2)").arg(parts[i], pattern);
  }
  return filters.join(QStringLiteral(";;"));
}

}  // namespace zil::ui
