/*
 * Implements UserDialogs with Qt's message boxes and its file, colour and input dialogs, and
 * decides which implementation Dialogs() returns. Each method builds a modal dialog parented to
 * the active window, runs it with exec() and turns a cancel into an empty or null result. Unless
 * SetDialogs installed another, one function-local static QtDialogs serves every call, so the
 * export dialog's last choice carries over between exports. MayReplaceFiles goes through Dialogs()
 * as well, so an installed implementation answers its question too.
 */
#include "ui/app/user_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "ui/app/pattern_file_dialog.h"

namespace zil::ui {

namespace {

// "ext" of a name filter "Description (*.ext)", or empty for any other filter.
QString FilterSuffix(const QString& filter) {
  const qsizetype open = filter.lastIndexOf(QStringLiteral("(*."));
  if (open < 0 || !filter.endsWith(QLatin1Char(')'))) return {};
  // The slice drops the "(*." before the suffix and the ")" after it: "BMP (*.bmp)" has size 11
  // and open 4, so mid(7, 3) gives "bmp".
  const QString suffix = filter.mid(open + 3, filter.size() - open - 4);
  // A filter with several patterns fails here: "Images (*.bmp *.dib)" slices to "bmp *.dib", whose
  // space and '*' make it return empty.
  const bool plain =
      !suffix.isEmpty() && std::all_of(suffix.begin(), suffix.end(), [](QChar c) { return c.isLetterOrNumber(); });
  return plain ? suffix : QString();
}

class QtDialogs : public UserDialogs {
  // tr() then uses the "UserDialogs" context, the same one that AppTitle and MayReplaceFiles pass
  // to translate.
  Q_DECLARE_TR_FUNCTIONS(UserDialogs)

 public:
  bool AskYesNo(const QString& title, const QString& text, DefaultButton defaultButton) override {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setDefaultButton(defaultButton == DefaultButton::No ? QMessageBox::No : QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
  }

  void ShowError(const QString& text) override {
    QMessageBox box(QMessageBox::Critical, AppTitle(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
  }

  void ShowMessage(const QString& text) override {
    QMessageBox box(QMessageBox::NoIcon, AppTitle(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
  }

  QStringList OpenFileNames(const FileRequest& request) override {
    PatternFileDialog dialog(QApplication::activeWindow(), request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Multiple takes precedence over AcceptTypedName; AnyFile lets a name that does not exist
    // confirm the dialog, and the caller then finds the file.
    dialog.setFileMode(request.Multiple          ? QFileDialog::ExistingFiles
                       : request.AcceptTypedName ? QFileDialog::AnyFile
                                                 : QFileDialog::ExistingFile);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
  }

  QString SaveFileName(const FileRequest& request) override {
    PatternFileDialog dialog(QApplication::activeWindow(), request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt's own overwrite question is switched off because MayReplaceFiles asks it instead, once
    // for all the files of an export.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (request.SuffixFromFilter) {
      // When a filter with a single "*.ext" pattern is chosen, a name typed without an extension
      // gets that extension. A filter with several patterns leaves the previous suffix in place.
      // Using the dialog as the context object ties the connection to the dialog's lifetime.
      QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        const QString suffix = FilterSuffix(filter);
        if (!suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
      });
    }
    // An accepted dialog can still report no file, so that case also returns empty.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
  }

  std::optional<QColor> PickColor(const QColor& initial) override {
    const QColor chosen = QColorDialog::getColor(initial, QApplication::activeWindow());
    // getColor returns an invalid colour when the user cancels.
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
  }

  // One small dialog: the folder (typed, or picked with Browse) and the file format.
  // It starts with the previous choice.
  std::optional<ExportChoice> ChooseExportFolder() override {
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(tr("Export"));
    // The dialog is the parent of every widget and layout created here, so all of them are deleted
    // with it. The folder box starts from lastExport_, which is empty on the first export.
    auto* folder = new QLineEdit(lastExport_.Folder, &dialog);
    folder->setMinimumWidth(260);
    auto* browse = new QPushButton(tr("Browse..."), &dialog);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder, 1);
    folderRow->addWidget(browse);
    auto* format = new QComboBox(&dialog);
    format->addItem(tr("BMP (8-bit bitmap)"));
    format->addItem(tr("PNG (indexed colour)"));
    // Index 1 means PNG and 0 means BMP; this mapping must match the one read back after the
    // dialog closes.
    format->setCurrentIndex(lastExport_.Format == ExportFormat::Png ? 1 : 0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    auto* form = new QFormLayout(&dialog);
    form->addRow(tr("Folder"), folderRow);
    form->addRow(tr("Format"), format);
    form->addRow(buttons);

    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // OK stays disabled while the folder is blank or only spaces. It is checked once now and again
    // on every edit.
    auto enableOk = [folder, ok] { ok->setEnabled(!folder->text().trimmed().isEmpty()); };
    enableOk();
    QObject::connect(folder, &QLineEdit::textChanged, &dialog, enableOk);
    QObject::connect(browse, &QPushButton::clicked, &dialog, [&dialog, folder] {
      const QString picked = QFileDialog::getExistingDirectory(&dialog, tr("Export folder"), folder->text());
      if (!picked.isEmpty()) folder->setText(picked);
    });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;

    // The choice is remembered, trimmed, only when the dialog is accepted; a cancel keeps the
    // previous one.
    lastExport_.Folder = folder->text().trimmed();
    lastExport_.Format = format->currentIndex() == 1 ? ExportFormat::Png : ExportFormat::Bmp;
    return lastExport_;
  }

  bool AskRestore(const QString& text) override {
    QMessageBox box(QMessageBox::Question, AppTitle(), text, QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton* restore = box.addButton(tr("&Restore"), QMessageBox::AcceptRole);
    QPushButton* remove = box.addButton(tr("&Delete"), QMessageBox::DestructiveRole);
    box.setDefaultButton(restore);
    // With Restore as the escape button, Escape or closing the box counts as Restore. Only
    // clicking Delete makes this return false.
    box.setEscapeButton(restore);
    box.exec();
    return box.clickedButton() != remove;
  }

  std::optional<std::pair<int, int>> AskNumberPair(const NumberPairRequest& request) override {
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("dlgNumberPair"));
    dialog.setWindowTitle(request.Title);
    auto* form = new QFormLayout(&dialog);
    // Wider than an offset: a shift may be refused, with a message naming the image.
    auto field = [&](const char* name, const QString& label, int value) {
      auto* box = new QSpinBox(&dialog);
      box->setObjectName(QString::fromLatin1(name));
      box->setRange(-99999, 99999);
      box->setValue(value);
      form->addRow(label, box);
      return box;
    };
    QSpinBox* first = field("edFirst", request.FirstLabel, request.First);
    QSpinBox* second = field("edSecond", request.SecondLabel, request.Second);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // The first value starts selected, so typing replaces it.
    first->selectAll();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return std::pair{first->value(), second->value()};
  }

  std::optional<int> AskNumber(const NumberRequest& request) override {
    bool accepted = false;
    const int value = QInputDialog::getInt(QApplication::activeWindow(), request.Title, request.Label, request.Value,
                                           request.Minimum, request.Maximum, 1, &accepted);
    // getInt returns a value even on cancel, so only `accepted` tells a cancel apart. The spin box
    // keeps the value within Minimum and Maximum.
    if (!accepted) return std::nullopt;
    return value;
  }

  std::optional<int> AskChoice(const ChoiceRequest& request) override {
    bool accepted = false;
    // The list is not editable, so the answer is always one of Choices. With duplicate entries,
    // indexOf gives the place of the first one.
    const QString chosen = QInputDialog::getItem(QApplication::activeWindow(), request.Title, request.Label,
                                                 request.Choices, request.Current, false, &accepted);
    if (!accepted) return std::nullopt;
    return static_cast<int>(request.Choices.indexOf(chosen));
  }

  std::optional<QString> AskText(const TextRequest& request) override {
    bool accepted = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), request.Title, request.Label,
                                               QLineEdit::Normal, request.Value, &accepted);
    if (!accepted) return std::nullopt;
    return text;
  }

 private:
  ExportChoice lastExport_;
};

QtDialogs& SystemDialogs() {
  // Created on first use and kept until the program ends, which is what lets lastExport_ persist.
  static QtDialogs dialogs;
  return dialogs;
}

// Set by SetDialogs and not owned here; null means Qt's dialogs are used.
UserDialogs* installed = nullptr;

}  // namespace

QString AppTitle() { return QCoreApplication::translate("UserDialogs", "Zorvek Image Library Editor"); }

bool MayReplaceFiles(const QStringList& paths) {
  for (const QString& path : paths) {
    if (!QFileInfo::exists(path)) continue;
    // Only the first path that exists is named in the question, and the answer covers all the
    // paths. An empty list, or one in which no path exists, returns true without asking.
    return Dialogs().AskYesNo(
        QCoreApplication::translate("UserDialogs", "Confirm"),
        QCoreApplication::translate("UserDialogs", "%1 already exists.\nDo you want to replace it?").arg(path),
        DefaultButton::No);  // Return alone never replaces another file
  }
  return true;
}

UserDialogs& Dialogs() { return installed ? *installed : SystemDialogs(); }

void SetDialogs(UserDialogs* dialogs) { installed = dialogs; }

}  // namespace zil::ui
