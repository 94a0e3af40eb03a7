#include "core/recovery/recovery_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "core/file_access/temporary_names.h"
#include "core/recovery/recovery_folder.h"
#include "core/support/error.h"

namespace zil {

namespace {

constexpr std::string_view kOwnerPrefix = "editor-";
constexpr std::string_view kLockSuffix = ".lock";
constexpr std::string_view kDocumentPrefix = "doc-";
constexpr std::string_view kOrphanPrefix = "orphan-";
// More stores than this in one process, or editors taking over files at once, do not happen.
constexpr int kMostIdentities = 1000;
constexpr std::size_t kMostDocumentIdBytes = 64;

std::string ErrorText(int error) { return std::strerror(error); }

bool IsRecoveryFileName(std::string_view name) {
  return !name.starts_with('.') && name.ends_with(kRecoveryFileExtension) &&
         name.size() > kRecoveryFileExtension.size();
}

// The file that AtomicFile kept a backup of under `name`, or "" when `name` is no backup.
std::string BackedUpName(std::string_view name) {
  const std::optional<TemporaryNameParts> parts = ParseTemporaryName(name);
  if (!parts || parts->Kind != TemporaryKind::Backup) return {};
  return std::string(parts->Owner);
}

bool ValidDocumentId(const std::string& id) {
  if (id.empty() || id.size() > kMostDocumentIdBytes) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

}  // namespace

RecoveryStore::RecoveryStore(std::string folder, FileSystem& fs) : fs_(fs), folder_(std::move(folder)) {
  MakePrivateFolder(folder_);
  TakeIdentity();
  lock_->WriteOwner(::getpid());
  ownFolder_ = OwnerFolder(identity_);
  if (::mkdir(ownFolder_.c_str(), 0700) == 0) return;
  if (errno != EEXIST) throw Error("cannot create the folder " + ownFolder_ + ": " + ErrorText(errno));
  // A gone process with this id left its files here; they are not this editor's documents.
  TakeOverFilesOf(identity_);
}

RecoveryStore::~RecoveryStore() {
  if (::rmdir(ownFolder_.c_str()) != 0) return;  // recovery files are left for the next editor
  try {
    lock_->RemoveFile();
  } catch (const Error&) {
    // A lock file left behind is taken and removed by the next editor that looks.
  }
}

std::string RecoveryStore::LockPath(const std::string& identity) const {
  return folder_ + "/" + std::string(kOwnerPrefix) + identity + std::string(kLockSuffix);
}

std::string RecoveryStore::OwnerFolder(const std::string& identity) const {
  return folder_ + "/" + std::string(kOwnerPrefix) + identity;
}

void RecoveryStore::TakeIdentity() {
  const std::string pid = std::to_string(::getpid());
  for (int k = 0; k < kMostIdentities; ++k) {
    std::string identity = k == 0 ? pid : pid + "-" + std::to_string(k);
    lock_ = RecoveryLock::TryTake(LockPath(identity));
    if (lock_) {
      identity_ = std::move(identity);
      return;
    }
  }
  throw Error("cannot lock a recovery folder of my own in " + folder_ + ": every lock is taken");
}

std::string RecoveryStore::FilePath(const std::string& documentId) const {
  if (!ValidDocumentId(documentId)) throw Error("not a document id for a recovery file: \"" + documentId + "\"");
  return ownFolder_ + "/" + std::string(kDocumentPrefix) + documentId + std::string(kRecoveryFileExtension);
}

std::uint64_t RecoveryStore::Write(const std::string& documentId, const RecoverySnapshot& snapshot) {
  const std::string path = FilePath(documentId);
  std::shared_ptr<RecoveryJournal> journal;
  {
    const std::lock_guard lock(journalsMutex_);
    auto& slot = journals_[documentId];
    if (!slot) slot = std::make_shared<RecoveryJournal>(path, fs_);
    journal = slot;
  }
  journal->Write(snapshot);
  return journal->LastWriteBytes();
}

void RecoveryStore::Remove(const std::string& documentId) {
  const std::string path = FilePath(documentId);
  {
    const std::lock_guard lock(journalsMutex_);
    journals_.erase(documentId);  // a later write starts the file over
  }
  if (const int error = fs_.Unlink(path); error != 0 && error != ENOENT)
    throw Error("cannot remove " + path + ": " + ErrorText(error));
}

std::vector<std::string> RecoveryStore::ListOrEmpty(const std::string& folder) {
  std::vector<std::string> names;
  if (const int error = fs_.ListFolder(folder, names); error != 0 && error != ENOENT)
    throw Error("cannot list " + folder + ": " + ErrorText(error));
  return names;
}

// Every editor that has a lock file or a folder here, other than this one.
std::vector<std::string> RecoveryStore::OtherOwners() {
  std::set<std::string> owners;
  for (std::string_view name : ListOrEmpty(folder_)) {
    if (!name.starts_with(kOwnerPrefix)) continue;
    name.remove_prefix(kOwnerPrefix.size());
    if (name.ends_with(kLockSuffix)) name.remove_suffix(kLockSuffix.size());
    if (!name.empty() && name != identity_) owners.emplace(name);
  }
  return {owners.begin(), owners.end()};
}

// Moves the recovery files of `owner` (this editor itself for files a gone process with
// its id left) into this editor's folder and removes what else a killed write left there.
// A file that cannot be moved does not keep the others from it; the first failure is
// thrown once every file has been tried.
void RecoveryStore::TakeOverFilesOf(const std::string& owner) {
  const std::string from = OwnerFolder(owner);
  const bool own = owner == identity_;
  const std::vector<std::string> names = ListOrEmpty(from);
  const std::set<std::string> present(names.begin(), names.end());
  std::optional<Error> firstFailure;
  const auto moveIn = [&](const std::string& path, const std::string& name) {
    try {
      MoveIn(path, owner, name);
    } catch (const Error& error) {
      if (!firstFailure) firstFailure = error;
    }
  };
  for (const std::string& name : names) {
    const std::string path = from + "/" + name;
    if (IsRecoveryFileName(name)) {
      if (!(own && name.starts_with(kOrphanPrefix))) moveIn(path, name);
      continue;
    }
    // A write killed after moving the previous file aside (where the file system has no
    // hard links) left the only copy of that file as a backup.
    if (const std::string backedUp = BackedUpName(name); IsRecoveryFileName(backedUp) && !present.contains(backedUp)) {
      moveIn(path, backedUp);
      continue;
    }
    fs_.Unlink(path);  // a temporary file of a killed write; whatever fails to go stays harmless
  }
  if (firstFailure) throw *firstFailure;
}

namespace {

// The document's own name inside a taken-over name: a file taken over again and again
// (its taker gone too) keeps one "orphan-OWNER-" in front, so its name never grows.
std::string DocumentName(std::string_view name) {
  while (name.starts_with(kOrphanPrefix)) {
    name.remove_prefix(kOrphanPrefix.size());
    // The owner's id and a number that kept two names apart: groups of digits, each
    // followed by '-'. The document's own name begins with a letter ("doc-").
    for (;;) {
      std::size_t digits = 0;
      while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits])) != 0) ++digits;
      if (digits == 0 || digits >= name.size() || name[digits] != '-') break;
      name.remove_prefix(digits + 1);
    }
  }
  return std::string(name);
}

}  // namespace

void RecoveryStore::MoveIn(const std::string& from, const std::string& owner, const std::string& name) {
  const std::string prefix = std::string(kOrphanPrefix) + owner + "-";
  const std::string document = DocumentName(name);
  std::string target = ownFolder_ + "/" + prefix + document;
  struct stat info {};
  // Only this editor adds names to its folder, so a name found free stays free.
  for (int k = 1; fs_.Lstat(target, info) == 0; ++k)
    target = ownFolder_ + "/" + prefix + std::to_string(k) + "-" + document;
  if (const int error = fs_.Rename(from, target); error != 0)
    throw Error("cannot take over the recovery file " + from + ": " + ErrorText(error));
}

std::vector<RecoveryItem> RecoveryStore::ClaimOrphans() {
  std::vector<RecoveryItem> items;
  for (const std::string& owner : OtherOwners()) {
    // One editor's files that cannot be taken over do not keep the others from it.
    try {
      std::optional<RecoveryLock> ownerLock = RecoveryLock::TryTake(LockPath(owner));
      if (!ownerLock) continue;  // that editor runs, or another one is taking over its files right now
      TakeOverFilesOf(owner);
      if (::rmdir(OwnerFolder(owner).c_str()) == 0 || errno == ENOENT) ownerLock->RemoveFile();
    } catch (const Error& error) {
      items.push_back({OwnerFolder(owner), {}, error.what()});
    }
  }

  for (const std::string& name : ListOrEmpty(ownFolder_)) {
    if (!name.starts_with(kOrphanPrefix) || !IsRecoveryFileName(name)) continue;
    RecoveryItem item;
    item.Path = ownFolder_ + "/" + name;
    try {
      item.Info = ReadRecoveryInfo(item.Path);
    } catch (const Error& error) {
      item.Problem = error.what();
    }
    items.push_back(std::move(item));
  }
  std::sort(items.begin(), items.end(), [](const RecoveryItem& a, const RecoveryItem& b) {
    return std::tie(a.Info.LastChange, a.Path) < std::tie(b.Info.LastChange, b.Path);
  });
  return items;
}

RecoverySnapshot RecoveryStore::Read(const RecoveryItem& item) const { return ReadRecoveryFile(item.Path); }

void RecoveryStore::Discard(const RecoveryItem& item) {
  if (!item.Path.starts_with(ownFolder_ + "/" + std::string(kOrphanPrefix)))
    throw Error("cannot discard " + item.Path + ": not a recovery file taken over by this editor");
  if (const int error = fs_.Unlink(item.Path); error != 0 && error != ENOENT)
    throw Error("cannot remove " + item.Path + ": " + ErrorText(error));
}

}  // namespace zil
