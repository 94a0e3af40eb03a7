#include "ui/recovery/recovery_restore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QStringList>

#include "core/support/error.h"
#include "ui/app/error_report.h"
#include "ui/app/user_dialogs.h"
#include "ui/recovery/recovery_manager.h"

namespace zil::ui {

namespace {

// A box lists at most this many libraries, each caption cut to this many characters: a
// caption may be long, and the box must still fit on the screen.
constexpr int kListedItems = 20;
constexpr int kCaptionChars = 120;

QString ShortCaption(const std::string& caption) {
  const QString text = QString::fromStdString(caption);
  return text.size() <= kCaptionChars ? text : text.left(kCaptionChars - 1) + QChar(0x2026);
}

QString LastChangeText(std::int64_t seconds) {
  return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// One line per entry, and a last one saying how many more there are.
QString ListLines(const QStringList& lines) {
  QStringList shown = lines.mid(0, kListedItems);
  if (lines.size() > kListedItems)
    shown << QCoreApplication::translate("RecoveryRestore", "... and %1 more").arg(lines.size() - kListedItems);
  return shown.join(QLatin1Char('\n'));
}

struct Outcome {
  QStringList damaged;  // the whole message of each file that cannot be read
  QStringList notRestored;
};

void RestoreAll(RecoveryManager& manager, RecoveredLibraryOpener& opener, const std::vector<RecoveryItem>& items,
                Outcome& outcome) {
  for (const RecoveryItem& item : items) {
    // A file is read only when a slot is free for it: it may be large.
    if (!opener.hasFreeSlot()) {
      outcome.notRestored << ShortCaption(item.Info.Caption);
      continue;
    }
    try {
      RecoverySnapshot snapshot = manager.read(item);
      manager.adopt(opener.openRecovered(std::move(snapshot)), item);
    } catch (const Error& error) {
      outcome.damaged << QString::fromUtf8(error.what());
    }
  }
}

void DiscardAll(RecoveryManager& manager, const std::vector<RecoveryItem>& items, Outcome& outcome) {
  for (const RecoveryItem& item : items) {
    try {
      manager.discard(item);
    } catch (const Error& error) {
      outcome.damaged << QString::fromUtf8(error.what());
    }
  }
}

void Report(const Outcome& outcome) {
  if (!outcome.damaged.isEmpty()) {
    ReportFailure(
        QCoreApplication::translate("RecoveryRestore",
                                    "Some unsaved work could not be restored; its files were left as they are:\n%1")
            .arg(ListLines(outcome.damaged)));
  }
  if (!outcome.notRestored.isEmpty()) {
    Dialogs().ShowMessage(
        QCoreApplication::translate(
            "RecoveryRestore",
            "All eight windows are in use: these libraries were not restored and will be offered again "
            "at the next start:\n%1")
            .arg(ListLines(outcome.notRestored)));
  }
}

}  // namespace

QString RestoreQuestion(const std::vector<RecoveryItem>& items, const std::vector<RecoveryItem>& damaged) {
  QStringList lines;
  for (const RecoveryItem& item : items) {
    lines << QCoreApplication::translate("RecoveryRestore", "%1 (changed %2)")
                 .arg(ShortCaption(item.Info.Caption), LastChangeText(item.Info.LastChange));
  }
  for (const RecoveryItem& item : damaged) {
    lines << QCoreApplication::translate("RecoveryRestore", "%1 (damaged, cannot be restored)")
                 .arg(QFileInfo(QString::fromStdString(item.Path)).fileName());
  }
  return QCoreApplication::translate(
             "RecoveryRestore",
             "The editor ended without saving these libraries:\n%1\n\nRestore them? If not, this work is deleted.")
      .arg(ListLines(lines));
}

void OfferRecoveredWork(RecoveryManager& manager, RecoveredLibraryOpener& opener) {
  if (!manager.isActive()) {
    if (!manager.startProblem().isEmpty()) ReportFailure(manager.startProblem());
    return;
  }
  Outcome outcome;
  std::vector<RecoveryItem> readable;
  std::vector<RecoveryItem> damagedFiles;  // files of this editor's that cannot be read
  try {
    for (RecoveryItem& item : manager.claimOrphans()) {
      if (item.Problem.empty()) {
        readable.push_back(std::move(item));
        continue;
      }
      // A folder of a gone editor whose files could not be taken over is only named.
      if (QString::fromStdString(item.Path).endsWith(QStringLiteral(".zilrec"))) {
        damagedFiles.push_back(item);
      } else {
        outcome.damaged << QString::fromStdString(item.Problem);
      }
    }
  } catch (const Error& error) {
    outcome.damaged << QString::fromUtf8(error.what());
  }
  if (!readable.empty() || !damagedFiles.empty()) {
    if (Dialogs().AskRestore(RestoreQuestion(readable, damagedFiles))) {
      RestoreAll(manager, opener, readable, outcome);
      for (const RecoveryItem& item : damagedFiles) outcome.damaged << QString::fromStdString(item.Problem);
    } else {
      DiscardAll(manager, readable, outcome);
      DiscardAll(manager, damagedFiles, outcome);
    }
  }
  Report(outcome);
}

}  // namespace zil::ui
