#include "ui/library_window/actions/offsets_text_actions.h"

#include <QFileInfo>
#include <memory>

#include "core/formats/offsets_text/offsets_text.h"
#include "ui/app/error_report.h"
#include "ui/app/user_dialogs.h"
#include "ui/document/commands/range_offsets_command.h"
#include "ui/document/library_document.h"
#include "ui/document/library_files.h"

namespace zil::ui {

namespace {

QString OffsetsTextFilter() {
  return OffsetsTextActions::tr("Offsets text") + QStringLiteral("|*.txt|") + OffsetsTextActions::tr("All Files") +
         QStringLiteral("|*.*");
}

}  // namespace

void OffsetsTextActions::exportOffsets() {
  if (document_.isBusy()) return;
  FileRequest request;
  request.Title = tr("Export offsets");
  request.Filter = OffsetsTextFilter();
  request.DefaultSuffix = QStringLiteral("txt");
  const QString path = Dialogs().SaveFileName(request);
  if (path.isEmpty() || !MayReplaceFiles({path})) return;
  // The comment line names the library the offsets belong to, as far as it has a name.
  const QString library =
      document_.filePath().isEmpty() ? tr("a new library") : QFileInfo(document_.filePath()).fileName();
  WriteOffsetsText(FileSystemPath(path), document_.library(), library.toStdString());
}

void OffsetsTextActions::importOffsets() {
  if (document_.isBusy()) return;
  FileRequest request;
  request.Title = tr("Import offsets");
  request.Filter = OffsetsTextFilter();
  const QStringList files = Dialogs().OpenFileNames(request);
  if (files.isEmpty()) return;
  OffsetsRun run;
  try {
    run = OffsetsRunOf(document_.library(), ReadOffsetsText(FileSystemPath(files.first()), document_.count()));
  } catch (const Error& refused) {
    ReportFailure(refused);
    return;
  }
  if (run.Offsets.empty()) return;
  // One run from the first image named to the last, the images between keeping their
  // offsets; the step is named for the import, since the run's length need not be the
  // number of images the text names.
  auto step = std::make_unique<RangeOffsetsCommand>(document_, run.First, std::move(run.Offsets), QString());
  step->setText(tr("Import offsets"));
  document_.edit(std::move(step));
}

}  // namespace zil::ui
