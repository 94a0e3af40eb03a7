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
// Loading, saving and importing run on a worker thread (LibraryFileJobs). While one
// runs, it holds an edit lock on the document: the document is busy and refuses every
// edit but the job's own until the lock is gone.
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/document/image_entry.h"
#include "core/document/image_library.h"
#include "core/edits/range_offsets.h"
#include "core/edits/range_trim.h"
#include "ui/document/edit_history.h"
#include "ui/document/file_identity.h"

namespace zil::ui {

class HistoryStep;

class LibraryDocument : public QObject {
  Q_OBJECT

 public:
  explicit LibraryDocument(QObject* parent = nullptr);

  const ImageLibrary& library() const { return library_; }
  int count() const { return library_.Count(); }
  // The entry at `index`, or null outside 0..count() - 1.
  const ImageEntry* entryAt(int index) const;
  const PaletteBytes& palette() const { return library_.Palette; }

  // The file the library was opened from or last saved to; empty for a new one.
  const QString& filePath() const { return filePath_; }
  // The name the save dialog offers: the one chosen in this window's save before (empty
  // at first), whatever library the window holds now; not the file a library came from.
  const QString& saveName() const { return saveName_; }
  void setSaveName(const QString& name) { saveName_ = name; }
  bool isSaved() const { return saved_; }
  // Whether another program wrote the file at filePath() since this document last read
  // or wrote it (its size, time or identity differ). A file that is gone has not
  // changed, nor one this document never read or wrote.
  // A document restored after a crash counts its file as changed when it cannot tell it
  // is the one its work came from (no identity was kept, or it is not a library), until
  // it reads or writes that file.
  bool fileChangedOnDisk() const;
  // The file at filePath() as this document last read or wrote it; nothing when unknown.
  const std::optional<FileIdentity>& fileIdentity() const { return fileIdentity_; }
  // Grows by one with every change of images, offsets or palette.
  quint64 revision() const { return revision_; }
  // An edit lock lives: the document takes no edits but its holder's.
  bool isBusy() const { return locks_ > 0; }

  // While one lives the document is busy: a worker reads its library, or an import puts
  // its images in one file at a time and no other edit may come between them. Only the
  // holder's own changes, made through letThrough on the document's thread, go in.
  // The document outlives its locks.
  class EditLock {
   public:
    explicit EditLock(LibraryDocument& document);
    ~EditLock();
    EditLock(const EditLock&) = delete;
    EditLock& operator=(const EditLock&) = delete;

    // Runs `change`; the document takes the edits it makes.
    template <typename Change>
    void letThrough(Change&& change) {
      const bool was = std::exchange(document_.lockHolderEditing_, true);
      try {
        change();
      } catch (...) {
        document_.lockHolderEditing_ = was;
        throw;
      }
      document_.lockHolderEditing_ = was;
    }

   private:
    LibraryDocument& document_;
  };

  // The user's edits: `step` is applied and becomes one step of the history. While
  // the document is busy nothing happens (false).
  bool edit(std::unique_ptr<HistoryStep> step);
  bool canUndo() const { return !isBusy() && history_->canUndo(); }
  bool canRedo() const { return !isBusy() && history_->canRedo(); }
  void undo();
  void redo();
  EditHistory& history() { return *history_; }
  const EditHistory& history() const { return *history_; }

  // Changes on their own, as the steps of the history make them. Each bumps the
  // revision; made outside a step they mark the document changed until the next save.
  // While the document is busy they change nothing (see EditLock).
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
  // coming from `path` (empty for a library that was new); the work goes on where the
  // crash stopped it, so a save offers that file.
  void restore(ImageLibrary library, const QString& path, const std::optional<FileIdentity>& file = std::nullopt);
  // Puts `library`, read whole from `path` (which was `identity` then), in place of this
  // one and forgets the history; the saved state stays as it was.
  void takeLoaded(ImageLibrary library, const QString& path, const std::optional<FileIdentity>& identity);
  // The library was written to `path` (which is `identity` now): it is saved there.
  void markWritten(const QString& path, const std::optional<FileIdentity>& identity);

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
  // The first edit lock came or the last one went.
  void busyChanged(bool busy);

 private:
  // Not busy, or the changes are the lock holder's own.
  bool acceptsChanges() const { return locks_ == 0 || lockHolderEditing_; }
  void bump();
  void touch();
  // Counts an edit and marks the document changed, saying whether it was saved.
  bool recordChange();
  void announceChange(bool wasSaved);
  void setFilePath(const QString& path);
  void updateSaved();

  ImageLibrary library_;
  QString filePath_;
  QString saveName_;
  // The file at filePath_ as this document last read or wrote it.
  std::optional<FileIdentity> fileIdentity_;
  bool restoredFile_ = false;  // filePath_ came from a recovery file and was not read or written since
  bool saved_ = true;
  bool markedChanged_ = false;  // changed outside the history since the last save
  bool replaying_ = false;
  EditHistory* history_;  // a child of this document
  quint64 revision_ = 0;
  int locks_ = 0;  // edit locks alive
  bool lockHolderEditing_ = false;
};

}  // namespace zil::ui
