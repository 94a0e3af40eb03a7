#pragma once
// RecoveryManager: keeps a recovery file for every document with unsaved changes, so
// that a crash or a kill of the editor loses at most the last few seconds of work.
//
// Within about two seconds of a change, also while edits go on, it takes a snapshot of
// the document on the window's thread (a copy of the entry list, whose pixel blocks are
// shared, so it costs little) and writes it on a worker thread, where the recovery file
// takes only what it does not hold yet (see RecoveryJournal). Writes of one document run
// one at a time; a newer snapshot takes the place of one still waiting. A
// save, or a close that clears the document, removes its file; at the end of the
// editor the manager waits for running writes and removes every file it wrote.
//
// It also hands out the recovery files of editors that are gone (see RecoveryStore) and
// takes over a restored one: it writes the restored document under its own name first
// and discards the file it came from only then, so a crash in between loses nothing.
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/file_access/file_system.h"
#include "core/recovery/recovery_store.h"

namespace zil::ui {

class LibraryDocument;

// When a document's recovery file is written: this long after the first change not yet
// written. Later changes do not put it off, so steady editing is written as often.
struct RecoveryTiming {
  int delayMs = 2000;
};

class RecoveryManager : public QObject {
  Q_OBJECT

 public:
  // Keeps its files in `folder`, or when that is empty in the user's recovery folder
  // (RecoveryFolderPath). When the folder cannot be used the manager writes nothing and
  // startProblem() says why.
  explicit RecoveryManager(std::string folder = {}, RecoveryTiming timing = {}, FileSystem& fs = DefaultFileSystem(),
                           QObject* parent = nullptr);
  // Waits for running writes and removes the files of every watched document: the
  // editor ends cleanly, so nothing needs recovering.
  ~RecoveryManager() override;

  bool isActive() const { return store_ != nullptr; }
  const QString& startProblem() const { return startProblem_; }

  // Keeps recovery files for `document` from now on; `caption` gives its window's
  // caption. The document must outlive the manager.
  void watch(LibraryDocument* document, std::function<QString()> caption);
  // The name the document's recovery file has in the store (empty when not watched).
  std::string documentId(const LibraryDocument* document) const;
  // The document's recovery file (empty when the manager is not active).
  QString filePath(const LibraryDocument* document) const;

  // Recovery files of gone editors (see RecoveryStore::ClaimOrphans); empty when the
  // manager is not active.
  std::vector<RecoveryItem> claimOrphans();
  RecoverySnapshot read(const RecoveryItem& item) const;
  void discard(const RecoveryItem& item);
  // `document` now holds what `item` held: it is written at once, keeping the item's
  // time of last change, and the item is discarded once that write has succeeded.
  void adopt(LibraryDocument* document, const RecoveryItem& item);

  // Runs the event loop until no write runs or waits (tests).
  void waitForWrites();

 signals:
  // A recovery file of `document` was written (ok) or could not be (error says why).
  void written(LibraryDocument* document, bool ok, const QString& error);

 private:
  struct Watched;

  void noteChange(LibraryDocument* document);
  void noteSaved(LibraryDocument* document, bool saved);
  void takeSnapshot(LibraryDocument* document);
  void startWrite(LibraryDocument* document, std::shared_ptr<const RecoverySnapshot> snapshot);
  void finishWrite(LibraryDocument* document, const QString& error);
  void removeFile(Watched& watched);
  void reportFailure(const QString& error);
  bool anyWriteOpen() const;

  RecoveryTiming timing_;
  std::unique_ptr<RecoveryStore> store_;
  QString startProblem_;
  // One thread is enough: writes are bound by the disk, and they never wait for each other
  // on the window's thread.
  QThreadPool pool_;
  std::map<const LibraryDocument*, std::unique_ptr<Watched>> watched_;
  int nextId_ = 1;
  bool failureShown_ = false;  // one box for a run of failing writes, not one per write
};

}  // namespace zil::ui
