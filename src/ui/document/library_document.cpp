#include "ui/document/library_document.h"

#include <algorithm>
#include <utility>

#include "core/formats/library/library_file.h"
#include "ui/document/history_step.h"
#include "ui/document/library_files.h"

namespace zil::ui {

LibraryDocument::LibraryDocument(QObject* parent) : QObject(parent), history_(new EditHistory(this)) {
  connect(history_, &EditHistory::changed, this, [this] {
    updateSaved();
    emit historyChanged();
  });
  connect(this, &LibraryDocument::busyChanged, this, &LibraryDocument::historyChanged);
}

LibraryDocument::EditLock::EditLock(LibraryDocument& document) : document_(document) {
  if (document_.locks_++ == 0) emit document_.busyChanged(true);
}

LibraryDocument::EditLock::~EditLock() {
  if (--document_.locks_ == 0) emit document_.busyChanged(false);
}

const ImageEntry* LibraryDocument::entryAt(int index) const {
  if (index < 0 || index >= library_.Count()) return nullptr;
  return &library_.At(index);
}

void LibraryDocument::bump() {
  ++revision_;
  emit changed(revision_);
}

// A change without a signal of its own (marking the library changed).
void LibraryDocument::touch() { announceChange(recordChange()); }

// The document's own state is complete before anyone hears of an edit: a view that
// fails while it redraws (out of memory) cannot leave a changed library marked saved.
// An edit made outside the history (not an undo command's) marks the library changed
// until the next save; the history's clean state settles the rest once its step is in.
bool LibraryDocument::recordChange() {
  ++revision_;
  if (!replaying_) markedChanged_ = true;
  return std::exchange(saved_, false);
}

void LibraryDocument::announceChange(bool wasSaved) {
  if (wasSaved) emit savedChanged(false);
  emit changed(revision_);
}

void LibraryDocument::setSaved(bool saved) {
  if (saved) history_->setClean();
  markedChanged_ = !saved;
  updateSaved();
}

void LibraryDocument::updateSaved() {
  const bool saved = history_->isClean() && !markedChanged_;
  if (saved == saved_) return;
  saved_ = saved;
  emit savedChanged(saved);
}

bool LibraryDocument::edit(std::unique_ptr<HistoryStep> step) {
  if (!acceptsChanges()) return false;
  history_->push(std::move(step));
  return true;
}

void LibraryDocument::undo() {
  if (canUndo()) history_->undo();
}

void LibraryDocument::redo() {
  if (canRedo()) history_->redo();
}

void LibraryDocument::setFilePath(const QString& path) {
  if (path == filePath_) return;
  filePath_ = path;
  emit filePathChanged(path);
}

void LibraryDocument::insertEntries(int position, std::vector<ImageEntry> entries) {
  if (!acceptsChanges()) return;
  position = std::clamp(position, 0, count());
  const int added = static_cast<int>(entries.size());
  library_.InsertRange(position, std::move(entries));  // the entries after it move once
  const bool wasSaved = recordChange();
  if (added > 0) emit entriesInserted(position, added);
  announceChange(wasSaved);
}

std::vector<ImageEntry> LibraryDocument::removeEntries(int first, int count) {
  std::vector<ImageEntry> removed;
  if (!acceptsChanges()) return removed;
  first = std::max(first, 0);
  count = std::clamp(count, 0, std::max(this->count() - first, 0));
  removed = library_.RemoveRange(first, count);  // the entries after it move once
  const bool wasSaved = recordChange();
  if (count > 0) emit entriesRemoved(first, count);
  announceChange(wasSaved);
  return removed;
}

void LibraryDocument::setOffsets(int index, int px, int py) {
  if (!acceptsChanges() || entryAt(index) == nullptr) return;
  ImageEntry& entry = library_.At(index);
  const auto newPX = static_cast<std::int16_t>(px), newPY = static_cast<std::int16_t>(py);  // the low 16 bits
  if (entry.PX == newPX && entry.PY == newPY) return;
  entry.PX = newPX;
  entry.PY = newPY;
  const bool wasSaved = recordChange();
  emit offsetsChanged(index);
  announceChange(wasSaved);
}

void LibraryDocument::setOffsetsRange(int first, std::span<const OffsetPair> offsets) {
  if (!acceptsChanges() || first < 0 || first >= count()) return;
  offsets = offsets.first(std::min<std::size_t>(offsets.size(), static_cast<std::size_t>(count() - first)));
  if (offsets.empty()) return;
  ApplyOffsets(library_, first, offsets);
  const bool wasSaved = recordChange();
  emit offsetsRangeChanged(first, static_cast<int>(offsets.size()));
  announceChange(wasSaved);
}

void LibraryDocument::exchangeEntries(std::span<PlacedEntry> placed) {
  if (!acceptsChanges() || placed.empty()) return;
  const auto [low, high] = std::minmax_element(placed.begin(), placed.end(),
                                               [](const auto& a, const auto& b) { return a.Position < b.Position; });
  if (low->Position < 0 || high->Position >= count()) return;
  const int first = low->Position, last = high->Position;
  ExchangeEntries(library_, placed);
  const bool wasSaved = recordChange();
  emit entriesExchanged(first, last);
  announceChange(wasSaved);
}

PaletteBytes LibraryDocument::replacePalette(const PaletteBytes& palette) {
  PaletteBytes old = library_.Palette;
  if (!acceptsChanges() || old == palette) return old;
  library_.Palette = palette;
  const bool wasSaved = recordChange();
  emit paletteChanged();
  announceChange(wasSaved);
  return old;
}

bool LibraryDocument::fileChangedOnDisk() const {
  if (filePath_.isEmpty()) return false;
  const std::optional<FileIdentity> now = ReadFileIdentity(filePath_);
  if (!now) return false;  // a file that is gone has nothing to lose
  // A recovery file may name any path: what is there is this work's file only when it is
  // the very file the work last read or wrote.
  if (restoredFile_ && (!fileIdentity_ || !IsLibraryFile(FileSystemPath(filePath_)))) return true;
  return fileIdentity_ && *now != *fileIdentity_;
}

void LibraryDocument::markChanged() {
  if (acceptsChanges()) touch();
}

void LibraryDocument::clear() {
  if (!acceptsChanges()) return;
  library_.ClearImages();
  setFilePath(QString());
  history_->clear();
  fileIdentity_.reset();
  restoredFile_ = false;
  setSaved(true);
  emit libraryReset();
  bump();
}

void LibraryDocument::restore(ImageLibrary library, const QString& path, const std::optional<FileIdentity>& file) {
  if (!acceptsChanges()) return;
  library_ = std::move(library);
  history_->clear();  // the steps before the crash are not known
  fileIdentity_ = file;
  restoredFile_ = !path.isEmpty();
  setFilePath(path);
  if (!path.isEmpty()) saveName_ = path;
  const bool wasSaved = recordChange();
  emit libraryReset();
  announceChange(wasSaved);
}

void LibraryDocument::takeLoaded(ImageLibrary library, const QString& path,
                                 const std::optional<FileIdentity>& identity) {
  if (!acceptsChanges()) return;
  library_ = std::move(library);
  history_->clear();  // the steps were edits of the library now gone
  setFilePath(path);
  fileIdentity_ = identity;
  restoredFile_ = false;
  emit libraryReset();
  bump();
}

void LibraryDocument::markWritten(const QString& path, const std::optional<FileIdentity>& identity) {
  if (!acceptsChanges()) return;
  setFilePath(path);
  fileIdentity_ = identity;
  restoredFile_ = false;
  setSaved(true);
}

}  // namespace zil::ui
