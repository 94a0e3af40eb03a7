#pragma once
// FileActions: the list window's commands between its document and files: save the
// library, add pictures (chosen or dropped), load a palette and export the images
// into a folder. Dialogs go through Dialogs(); none of them acts while the document's
// worker runs.
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include "core/edits/image_range.h"
#include "core/support/progress_hooks.h"

namespace zil::ui {

class LibraryDocument;
class LibraryFileJobs;

class FileActions {
  Q_DECLARE_TR_FUNCTIONS(FileActions)

 public:
  // Saves and imports run as `jobs` of the document.
  FileActions(LibraryDocument& document, LibraryFileJobs& jobs) : document_(document), jobs_(jobs) {}

  // Starts saving to a chosen file; true when the save started.
  bool save();
  // Adds the chosen pictures and sprite sheets with `transparentIndex`.
  void addBitmaps(int transparentIndex);
  // Appends the pictures of `files` in order on the worker. A failing file ends the run
  // with an error naming it; the images added before it stay.
  void importFiles(const QStringList& files, int transparentIndex);
  void loadPalette();
  // Writes `selected` (all images when it is empty) into a chosen folder, one file per
  // image named by its index. The saved state is not touched.
  void exportImages(ImageRange selected, ProgressHooks& progress);

  // The filter of the dialogs that open palette files: every kind the core reads.
  static QString paletteFileFilter();

 private:
  // False when the index file of `path` belongs to another library and the user keeps it.
  static bool mayReplaceOtherIndex(const QString& path);

  LibraryDocument& document_;
  LibraryFileJobs& jobs_;
};

}  // namespace zil::ui
