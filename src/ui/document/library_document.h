#pragma once
// LibraryDocument: one open image library as the windows see it. It owns the library,
// the file it was opened from or last saved to, whether it holds unsaved changes and a
// revision number that grows with every change, and it is the only place that changes
// them. Every change is announced precisely (which images, which offsets, the palette),
// so views redraw only what changed and an edit can later be undone by its inverse:
// insertEntries / removeEntries, setOffsets with the old values, replacePalette with
// the palette it returned. The windows edit through steps of its history (edit), which
// call those mutators; the saved state follows the history's clean state.
//
// Loading, saving and importing run on a worker thread. While one runs the document
// is busy: it reports progress, and its window takes no edits until it ends.
#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/document/image_entry.h"
#include "core/document/image_library.h"
#include "core/edits/range_offsets.h"
#include "core/edits/range_trim.h"
#include "ui/document/edit_history.h"
#include "ui/document/file_identity.h"

namespace zil::ui {

class DocumentCommand;

class LibraryDocument : public QObject {
  Q_OBJECT

 public:
  explicit LibraryDocument(QObject* parent = nullptr);
  // Waits for a running save, stops a running import after its current file and
  // cancels a running load: the worker never outlives the library it reads or writes.
  ~LibraryDocument() override;

  const ImageLibrary& library() const { return library_; }
  int count() const { return library_.Count(); }
  // The entry at `index`, or null outside 0..count() - 1.
  const ImageEntry* entryAt(int index) const;
  const PaletteBytes& palette() const { return library_.Palette; }

  // The file the library was opened from or last saved to; empty for a new one.
  const QString& filePath() const { return filePath_; }
  bool isSaved() const { return saved_; }
  // Whether another program wrote the file at filePath() since this document last read
  // or wrote it (its size, time or identity differ). A file that is gone has not
  // changed, nor one this document never read or wrote.
  bool fileChangedOnDisk() const;
  // Grows by one with every change of images, offsets or palette.
  quint64 revision() const { return revision_; }
  bool isBusy() const { return job_ != Job::None; }
  bool isLoading() const { return job_ == Job::Load; }

  // The user's edits: `command` is applied and becomes one step of the history. While
  // the document is busy nothing happens (false).
  bool edit(std::unique_ptr<DocumentCommand> command);
  bool canUndo() const { return !isBusy() && history_->canUndo(); }
  bool canRedo() const { return !isBusy() && history_->canRedo(); }
  void undo();
  void redo();
  EditHistory& history() { return *history_; }
  const EditHistory& history() const { return *history_; }

  // Changes on their own, as the steps of the history make them. Each bumps the
  // revision; made outside a step they mark the document changed until the next save.
  // While the document is busy they change nothing: the worker may be reading the library.
  // Puts `entries` before the entry at `position` (clamped to 0..count()).
  void insertEntries(int position, std::vector<ImageEntry> entries);
  void appendEntries(std::vector<ImageEntry> entries) { insertEntries(count(), std::move(entries)); }
  // Takes out `count` entries from `first` on (cut to the entries there are) and gives
  // them back in order.
  std::vector<ImageEntry> removeEntries(int first, int count);
  // Stores the low 16 bits of each value; nothing changes when both equal the entry's.
  void setOffsets(int index, int px, int py);
  // Writes `offsets` onto the images first, first + 1, ... as one change with one
  // signal, however long the run; offsets past the last image are left out.
  void setOffsetsRange(int first, std::span<const OffsetPair> offsets);
  // Swaps each entry of `placed` with the document's entry at its position (their
  // sizes may differ): afterwards `placed` holds the entries that were there, so
  // exchanging again restores them. Nothing changes when a position lies outside.
  void exchangeEntries(std::span<PlacedEntry> placed);
  // Gives back the palette it replaced.
  PaletteBytes replacePalette(const PaletteBytes& palette);
  // Marks the document changed without a change; the mark lasts until the next save.
  void markChanged();
  // True: the state now is the saved one (a save). False: as markChanged.
  void setSaved(bool saved);

  // While one lives, changes are a step's of the history: they leave the saved state to
  // the history's clean state.
  class HistoryReplay {
   public:
    explicit HistoryReplay(LibraryDocument& document) : document_(document), was_(document.replaying_) {
      document.replaying_ = true;
    }
    ~HistoryReplay() { document_.replaying_ = was_; }
    HistoryReplay(const HistoryReplay&) = delete;
    HistoryReplay& operator=(const HistoryReplay&) = delete;

   private:
    LibraryDocument& document_;
    bool was_;
  };
  // Called by a step undone or redone: the views show image `index` (-1: none).
  void announceReplayed(int index) { emit replayed(index); }

  // An empty, saved library with no file and no history. The palette stays: a window
  // given a new library keeps the colours it had until a file replaces them.
  void clear();
  // Puts a library brought back from a recovery file in place of this one, unsaved, as
  // coming from `path` (empty for a library that was new), so a save offers that file.
  void restore(ImageLibrary library, const QString& path);

  // Long work on the worker thread; each returns at once (false, with nothing started,
  // while the document is busy) and ends with `finished`. A load reads into a fresh
  // library and swaps it in only when the whole file was read; the saved state stays.
  // A save reads the library on the worker and marks it saved when the file is
  // written. An import reads the files in order: each one's colour table and image go
  // in as it is read (a sprite sheet's frames all together), a missing file is skipped,
  // a failing file ends the run and what went in before stays.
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
  // The offsets of `count` images from `first` on changed at once.
  void offsetsRangeChanged(int first, int count);
  // Images first..last (some of them) were replaced by others at the same places.
  void entriesExchanged(int first, int last);
  void paletteChanged();
  // The whole library was replaced (load, clear).
  void libraryReset();
  // Any change of content, after the more precise signal.
  void changed(quint64 revision);
  void savedChanged(bool saved);
  void filePathChanged(const QString& path);
  // A step was undone or redone; `index` is the first image it put back or changed.
  void replayed(int index);
  // What can be undone or redone changed.
  void historyChanged();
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
  // Counts an edit and marks the document changed, saying whether it was saved.
  bool recordChange();
  void announceChange(bool wasSaved);
  void setFilePath(const QString& path);
  void begin(Job job);
  void end(bool ok, const QString& error);
  void applyImportStep(ImportStep& step);
  void endImport();
  void updateSaved();

  ImageLibrary library_;
  QString filePath_;
  // The file at filePath_ as this document last read or wrote it.
  std::optional<FileIdentity> fileIdentity_;
  bool saved_ = true;
  bool markedChanged_ = false;  // changed outside the history since the last save
  bool replaying_ = false;
  EditHistory* history_;  // a child of this document
  // Where the running import puts its images, and the palette before it.
  int importStart_ = 0;
  PaletteBytes importPalette_{};
  // Every file the running import put images in from was a sprite sheet.
  bool importedSheetsOnly_ = true;
  quint64 revision_ = 0;
  Job job_ = Job::None;
  std::shared_ptr<std::atomic<bool>> cancel_;
  // Why a running import stopped on this side (its image could not go in); empty otherwise.
  QString importFailure_;
  QFuture<void> future_;
};

}  // namespace zil::ui
