#pragma once
// The recovery files of one running editor, and taking over those of editors that are gone.
//
// In the recovery folder every editor holds a lock, "editor-ID.lock" (see RecoveryLock),
// for as long as it runs, and keeps its recovery files in its own folder "editor-ID/":
// "doc-DOCUMENT.zilrec" for each of its documents with unsaved changes. ID is the process
// id, with "-1", "-2" ... added when that lock is already held (a second store in one
// process, or an editor that is taking over files of a gone one with the same id).
//
// An editor whose lock can be taken is gone. Taking over its files happens while holding
// its lock: they are renamed into the taker's own folder as "orphan-ID-NAME", then its
// folder and lock file are removed before the lock is let go. So of two editors starting
// at once only one gets each file, and no running editor's files are ever taken. Files
// taken over stay in the taker's folder until they are discarded: should the taker crash
// too, the next editor takes them over in turn.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/file_access/file_system.h"
#include "core/recovery/recovery_file.h"
#include "core/recovery/recovery_journal.h"
#include "core/recovery/recovery_lock.h"

namespace zil {

// A recovery file taken over from an editor that is gone, or, with Problem set and Path
// outside this editor's folder, the folder of a gone editor whose files could not be taken
// over (they stay where they are for a later try).
struct RecoveryItem {
  std::string Path;
  RecoveryInfo Info;    // empty when Problem is set
  std::string Problem;  // the whole message when the file cannot be read or taken over
};

class RecoveryStore {
 public:
  // Creates `folder` as needed (0700) and takes a lock of its own there for as long as it
  // lives. Files left in its own folder by a gone process with the same id count as taken
  // over. Throws Error.
  explicit RecoveryStore(std::string folder, FileSystem& fs = DefaultFileSystem());
  // Removes its own folder and lock file when no recovery file is left in the folder, and
  // lets go of the lock; files still there are taken over by the next editor.
  ~RecoveryStore();
  RecoveryStore(const RecoveryStore&) = delete;
  RecoveryStore& operator=(const RecoveryStore&) = delete;

  const std::string& Folder() const { return folder_; }
  const std::string& Identity() const { return identity_; }
  // The recovery file of a document. `documentId` is made of letters, digits, '-' and
  // '_' (at most 64); anything else throws Error.
  std::string FilePath(const std::string& documentId) const;

  // Write and Remove may run on any thread, but calls for one document must not overlap.
  // Brings the document's recovery file up to `snapshot`: its first write (and the first
  // after a failure) writes it whole, later ones append the pixel blocks it does not hold
  // yet and the entry list (see RecoveryJournal). Returns the bytes written. Throws
  // FileWriteError.
  std::uint64_t Write(const std::string& documentId, const RecoverySnapshot& snapshot);
  // Removes the document's recovery file, if there is one. Throws Error.
  void Remove(const std::string& documentId);

  // Takes over the recovery files of every editor that is gone and returns all files taken
  // over and not yet discarded, oldest change first. Throws Error when this editor's own
  // folder cannot be listed.
  std::vector<RecoveryItem> ClaimOrphans();
  // The whole document of a file taken over. Throws RecoveryFileError.
  RecoverySnapshot Read(const RecoveryItem& item) const;
  // Removes a file taken over. Throws Error, also for an item that is not such a file.
  void Discard(const RecoveryItem& item);

 private:
  std::string LockPath(const std::string& identity) const;
  std::string OwnerFolder(const std::string& identity) const;
  void TakeIdentity();
  std::vector<std::string> OtherOwners();
  void TakeOverFilesOf(const std::string& identity);
  void MoveIn(const std::string& from, const std::string& owner, const std::string& name);
  std::vector<std::string> ListOrEmpty(const std::string& folder);

  FileSystem& fs_;
  std::string folder_;
  std::string identity_;
  std::string ownFolder_;
  std::optional<RecoveryLock> lock_;
  // The journal of each document written since it was last removed. The map is shared by
  // the threads that write; each journal is used by one of them at a time.
  std::mutex journalsMutex_;
  std::map<std::string, std::shared_ptr<RecoveryJournal>> journals_;
};

}  // namespace zil
