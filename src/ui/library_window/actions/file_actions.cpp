#include "ui/library_window/actions/file_actions.h"

#include <QFileInfo>
#include <new>
#include <stdexcept>
#include <vector>

#include "core/file_access/file_path.h"
#include "core/formats/library/library_file.h"
#include "core/import_export/bitmap_import.h"
#include "core/import_export/image_export.h"
#include "ui/app/user_dialogs.h"
#include "ui/document/commands/replace_palette_command.h"
#include "ui/document/dropped_files.h"
#include "ui/document/jobs/library_file_jobs.h"
#include "ui/document/library_document.h"
#include "ui/document/library_files.h"

namespace zil::ui {

namespace {

bool SameFile(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

}  // namespace

// Index names are cut at the first dot, so another library of the folder may own the
// index this save writes (ten.zil and ten.zil.old.zil share ten.ZIX).
bool FileActions::mayReplaceOtherIndex(const QString& path) {
  const QString other = QString::fromStdString(OtherLibraryOfIndex(FileSystemPath(path)));
  if (other.isEmpty()) return true;
  const QString index = QString::fromStdString(IndexFilePath(FileSystemPath(path)));
  return Dialogs().AskYesNo(tr("Confirm"),
                            tr("%1 is the index file of %2.\nDo you want to replace it?").arg(index, other),
                            DefaultButton::No);
}

// The dialog offers the name chosen in this window's save before, not the file the
// library was opened from. Another file that is already there is replaced only when
// the user agrees, and so is this library's own file when another program wrote it
// meanwhile (two editors on one
// library would otherwise each throw away what the other saved).
bool FileActions::save() {
  if (document_.isBusy()) return false;
  FileRequest request;
  request.InitialName = document_.saveName();
  request.Filter =
      tr("ZIL(Zorvek Image Library)") + QStringLiteral("|*.zil|") + tr("All Files") + QStringLiteral("|*.*");
  request.DefaultSuffix = QStringLiteral("ZIL");
  const QString path = Dialogs().SaveFileName(request);
  if (path.isEmpty()) return false;
  document_.setSaveName(path);
  if (!SameFile(path, document_.filePath()) && !MayReplaceFiles({path})) return false;
  if (SameFile(path, document_.filePath()) && document_.fileChangedOnDisk() &&
      !Dialogs().AskYesNo(tr("Confirm"),
                          tr("%1 was changed by another program since it was opened or last saved.\n"
                             "Do you want to replace it?")
                              .arg(path),
                          DefaultButton::No)) {
    return false;
  }
  if (!mayReplaceOtherIndex(path)) return false;
  return jobs_.startSave(path);
}

void FileActions::addBitmaps(int transparentIndex) {
  if (document_.isBusy()) return;
  FileRequest request;
  request.InitialName = QStringLiteral("*.bmp");
  request.Filter = tr("Pictures and sprite sheets") + QStringLiteral("|*.bmp;*.png;*.json|") + tr("All Files") +
                   QStringLiteral("|*.*");
  request.Multiple = true;
  // The dialog gives its selection in the order of the clicks: the pictures go in by
  // name, as dropped ones do.
  const QStringList files = InNaturalOrder(Dialogs().OpenFileNames(request));
  if (files.isEmpty()) {
    document_.markChanged();  // the command marks the library changed even when cancelled
    return;
  }
  importFiles(files, transparentIndex);
}

void FileActions::importFiles(const QStringList& files, int transparentIndex) {
  if (document_.isBusy()) return;
  jobs_.startImport(files, transparentIndex);
}

// A palette file changes the colours it covers, as one step of the history; one that
// cannot be read changes none.
void FileActions::loadPalette() {
  if (document_.isBusy()) return;
  FileRequest request;
  request.InitialName = QStringLiteral("*.pal");
  request.Filter = paletteFileFilter();
  request.Multiple = true;
  const QStringList files = Dialogs().OpenFileNames(request);
  if (files.isEmpty()) return;
  const QString& path = files.first();
  PaletteBytes palette = document_.palette();
  QString reason, note;
  if (!ReadPaletteFile(path, palette, reason, note)) {
    Dialogs().ShowMessage(reason);
    return;
  }
  if (palette != document_.palette()) document_.edit(std::make_unique<ReplacePaletteCommand>(document_, palette));
  if (!note.isEmpty()) Dialogs().ShowMessage(note);
}

// Every file is staged first and moved into the folder only when all were written,
// so a failure leaves the folder as it was.
void FileActions::exportImages(ImageRange selected, ProgressHooks& progress) {
  if (document_.isBusy()) return;
  const ImageLibrary& library = document_.library();
  if (library.Count() == 0) {
    Dialogs().ShowMessage(tr("The library has no images to export."));
    return;
  }
  const std::optional<ExportChoice> choice = Dialogs().ChooseExportFolder();
  if (!choice || choice->Folder.isEmpty()) return;
  const ImageRange range = selected.First > selected.Last ? ImageRange::All(library) : selected;
  std::vector<int> leftOut;
  try {
    ProgressScope scope(&progress);  // the gauge goes before any message
    scope.Begin(0, range.Last - range.First);
    ExportFolder folder(FileSystemPath(choice->Folder));
    for (int index = range.First; index <= range.Last; ++index) {
      folder.WriteImage(index, library.At(index), library.Palette, choice->Format);
      scope.Step(1);
    }
    folder.Commit();
    leftOut = folder.LeftOut();
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& error) {
    throw NamedFailure(choice->Folder, error);
  }
  if (!leftOut.empty()) Dialogs().ShowMessage(QString::fromStdString(LeftOutMessage(leftOut)));
}

QString FileActions::paletteFileFilter() {
  return tr("Palette files") + QStringLiteral("|*.pal;*.gpl;*.act;*.bmp;*.png|") + tr("All Files") +
         QStringLiteral("|*.*");
}

}  // namespace zil::ui
