#pragma once
// LibraryFileJobs: the long work on one document's file, run on a worker thread:
// loading a library into it, saving it, importing pictures into it. One job runs at a
// time; while it runs it holds an edit lock on the document (the document is busy and
// refuses the user's edits), reports its progress and ends with `finished` on the
// document's thread.
//
// A load reads into a fresh library and swaps it in only when the whole file was read;
// the saved state stays. A save reads the library on the worker and marks it saved when
// the file is written. An import reads the files in order: each one's colour table and
// image go in as it is read (a sprite sheet's frames all together), a missing file is
// skipped, a failing file ends the run and what went in before stays; what went in is
// one step of the history.
//
// It lives in a folder of its own above the document and its commands, since an import
// ends as a command of the history.
#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>

#include "core/document/image_entry.h"
#include "ui/document/library_document.h"

namespace zil::ui {

class LibraryFileJobs : public QObject {
  Q_OBJECT

 public:
  explicit LibraryFileJobs(LibraryDocument& document, QObject* parent = nullptr);
  // Waits for a running save, stops a running import after its current file and
  // cancels a running load: the worker never outlives the library it reads or writes.
  // So the jobs of a document go before the document does.
  ~LibraryFileJobs() override;

  bool isRunning() const { return job_ != Job::None; }
  bool isLoading() const { return job_ == Job::Load; }

  // Each returns at once (false, with nothing started, while the document is busy) and
  // ends with `finished`.
  bool startLoad(const QString& path);
  bool startSave(const QString& path);
  bool startImport(const QStringList& files, int transparentIndex);
  // Cancels a running load (the library stays as it was); saves and imports run on.
  void cancelLoad();
  // Runs the event loop until no job runs (closing, tests).
  void waitUntilIdle();

 signals:
  void progressStarted(int minimum, int maximum);
  void progressAdvanced(int delta);
  void progressEnded();
  // The end of a load, save or import: `error` is empty on success and otherwise says
  // what failed and why (a cancelled load ends with ok false and no error).
  void finished(bool ok, const QString& error);

 private:
  enum class Job { None, Load, Save, Import };
  struct ImportStep;

  bool begin(Job job);
  void end(bool ok, const QString& error);
  void applyImportStep(ImportStep& step);
  void endImport();

  LibraryDocument& document_;
  Job job_ = Job::None;
  // Held while a job runs.
  std::optional<LibraryDocument::EditLock> lock_;
  std::shared_ptr<std::atomic<bool>> cancel_;
  // Where the running import puts its images, and the palette before it.
  int importStart_ = 0;
  PaletteBytes importPalette_{};
  // Every file the running import put images in from was a sprite sheet.
  bool importedSheetsOnly_ = true;
  // Why a running import stopped on this side (its image could not go in); empty otherwise.
  QString importFailure_;
  QFuture<void> future_;
};

}  // namespace zil::ui
