#pragma once
// LibraryDocument: one open image library as the windows see it. It owns the library,
// the file it was opened from or last saved to, whether it holds unsaved changes and a
// revision number that grows with every change, and it is the only place that changes
// them. Every change is announced precisely (which images, which offsets, the palette),
// so views redraw only what changed and an edit can later be undone by its inverse:
// insertEntries / removeEntries, setOffsets with the old values, replacePalette with
// the palette it returned.
//
// Loading, saving and importing run on a worker thread. While one runs the document
// is busy: it reports progress, and its window takes no edits until it ends.
#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <vector>

#include "core/image_entry.h"
#include "core/image_library.h"

namespace zil::ui {

class LibraryDocument : public QObject {
  Q_OBJECT

 public:
  explicit LibraryDocument(QObject* parent = nullptr);
  // Waits for a running save or import and cancels a running load: the worker never
  // outlives the library it reads or writes.
  ~LibraryDocument() override;

  const ImageLibrary& library() const { return library_; }
  int count() const { return library_.Count(); }
  // The entry at `index`, or null outside 0..count() - 1.
  const ImageEntry* entryAt(int index) const;
  const PaletteBytes& palette() const { return library_.Palette; }

  // The file the library was opened from or last saved to; empty for a new one.
  const QString& filePath() const { return filePath_; }
  bool isSaved() const { return saved_; }
  // Grows by one with every change of images, offsets or palette.
  quint64 revision() const { return revision_; }
  bool isBusy() const { return job_ != Job::None; }
  bool isLoading() const { return job_ == Job::Load; }

  // Edits. Each bumps the revision; all but the palette's also mark the document
  // changed (a palette read from a text file leaves the saved state as it was). While
  // the document is busy they change nothing: the worker may be reading the library.
  // Puts `entries` before the entry at `position` (clamped to 0..count()).
  void insertEntries(int position, std::vector<ImageEntry> entries);
  void appendEntries(std::vector<ImageEntry> entries) { insertEntries(count(), std::move(entries)); }
  // Takes out `count` entries from `first` on (cut to the entries there are) and gives
  // them back in order.
  std::vector<ImageEntry> removeEntries(int first, int count);
  // Stores the low 16 bits of each value; nothing changes when both equal the entry's.
  void setOffsets(int index, int px, int py);
  // Gives back the palette it replaced.
  PaletteBytes replacePalette(const PaletteBytes& palette);
  void markChanged();
  // The saved state as the user's history has it (a save, or undoing back to one).
  void setSaved(bool saved);

  // An empty, saved library with no file. The palette stays: a window given a new
  // library keeps the colours it had until a file replaces them.
  void clear();
  // Puts a library brought back from a recovery file in place of this one, unsaved, as
  // coming from `path` (empty for a library that was new), so a save offers that file.
  void restore(ImageLibrary library, const QString& path);

  // Long work on the worker thread; each returns at once (false, with nothing started,
  // while the document is busy) and ends with `finished`. A load reads into a fresh
  // library and swaps it in only when the whole file was read; the saved state stays.
  // A save reads the library on the worker and marks it saved when the file is
  // written. An import reads the files in order: each one's colour table and image go
  // in as it is read, a missing file is skipped, a failing file ends the run and what
  // went in before stays.
  bool startLoad(const QString& path);
  bool startSave(const QString& path);
  bool startImport(const QStringList& files, int transparentIndex);
  // Cancels a running load (the library stays as it was); saves and imports run on.
  void cancelLoad();
  // Runs the event loop until no work runs (closing, tests).
  void waitUntilIdle();

 signals:
  void entriesInserted(int first, int count);
  void entriesRemoved(int first, int count);
  void offsetsChanged(int index);
  void paletteChanged();
  // The whole library was replaced (load, clear).
  void libraryReset();
  // Any change of content, after the more precise signal.
  void changed(quint64 revision);
  void savedChanged(bool saved);
  void filePathChanged(const QString& path);
  void busyChanged(bool busy);
  void progressStarted(int minimum, int maximum);
  void progressAdvanced(int delta);
  void progressEnded();
  // The end of a load, save or import: `error` is empty on success and otherwise says
  // what failed and why (a cancelled load ends with ok false and no error).
  void finished(bool ok, const QString& error);

 private:
  enum class Job { None, Load, Save, Import };
  struct ImportStep;

  void bump();
  void touch();
  void setFilePath(const QString& path);
  void begin(Job job);
  void end(bool ok, const QString& error);
  void applyImportStep(ImportStep& step);

  ImageLibrary library_;
  QString filePath_;
  bool saved_ = true;
  quint64 revision_ = 0;
  Job job_ = Job::None;
  std::shared_ptr<std::atomic<bool>> cancel_;
  QFuture<void> future_;
};

}  // namespace zil::ui
