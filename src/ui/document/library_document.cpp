#include "ui/document/library_document.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <exception>
#include <new>
#include <utility>

#include "ui/app/out_of_memory.h"
#include "ui/document/commands/insert_images_command.h"
#include "ui/document/library_files.h"

namespace zil::ui {

namespace {

// Raised inside the reader when a load is cancelled (or an import stopped); it unwinds
// the reader, which leaves the library it was reading into as it was.
struct LoadCancelled {};

// Progress of the worker, sent to the document on its own thread. Queued calls from
// one thread arrive in the order they were sent, so the end of the work comes after
// its last step.
class QueuedProgress : public ProgressHooks {
 public:
  QueuedProgress(LibraryDocument* document, std::shared_ptr<std::atomic<bool>> cancel)
      : document_(document), cancel_(std::move(cancel)) {}
  void ProgressBegin(int minimum, int maximum) override {
    Post([document = document_, minimum, maximum] { emit document->progressStarted(minimum, maximum); });
  }
  void ProgressStep(int delta) override {
    if (cancel_ && cancel_->load()) throw LoadCancelled{};
    Post([document = document_, delta] { emit document->progressAdvanced(delta); });
  }
  void ProgressEnd() override {
    Post([document = document_] { emit document->progressEnded(); });
  }

  template <typename Call>
  void Post(Call call) {
    QMetaObject::invokeMethod(document_, std::move(call), Qt::QueuedConnection);
  }

  // The end of the work must reach the document, or it would stay busy for good and
  // its window never take an edit or close again: while memory is short, sending it
  // is tried again until the UI thread has given some back.
  template <typename Call>
  void PostResult(const Call& call) {
    for (;;) {
      try {
        Post(call);
        return;
      } catch (const std::bad_alloc&) {
        QThread::msleep(20);
      }
    }
  }

 private:
  LibraryDocument* document_;
  std::shared_ptr<std::atomic<bool>> cancel_;
};

QString Describe(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    return OutOfMemoryMessage();
  } catch (const std::exception& error) {
    return QString::fromUtf8(error.what());
  } catch (...) {
    return LibraryDocument::tr("unknown error");
  }
}

}  // namespace

// What one imported file adds: the palette after its colour table went in, and its image.
struct LibraryDocument::ImportStep {
  PaletteBytes palette{};
  std::vector<ImageEntry> entries;
  bool sheet = false;  // the frames of a sprite sheet
};

LibraryDocument::LibraryDocument(QObject* parent) : QObject(parent), history_(new EditHistory(this)) {
  connect(history_, &EditHistory::changed, this, [this] {
    updateSaved();
    emit historyChanged();
  });
  connect(this, &LibraryDocument::busyChanged, this, &LibraryDocument::historyChanged);
}

LibraryDocument::~LibraryDocument() {
  if (cancel_) cancel_->store(true);
  future_.waitForFinished();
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

bool LibraryDocument::edit(std::unique_ptr<DocumentCommand> command) {
  if (isBusy()) return false;
  history_->push(std::move(command));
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
  if (isBusy() && job_ != Job::Import) return;  // the worker is reading the library
  position = std::clamp(position, 0, count());
  const int added = static_cast<int>(entries.size());
  library_.InsertRange(position, std::move(entries));  // the entries after it move once
  const bool wasSaved = recordChange();
  if (added > 0) emit entriesInserted(position, added);
  announceChange(wasSaved);
}

std::vector<ImageEntry> LibraryDocument::removeEntries(int first, int count) {
  std::vector<ImageEntry> removed;
  if (isBusy()) return removed;
  first = std::max(first, 0);
  count = std::clamp(count, 0, std::max(this->count() - first, 0));
  removed = library_.RemoveRange(first, count);  // the entries after it move once
  const bool wasSaved = recordChange();
  if (count > 0) emit entriesRemoved(first, count);
  announceChange(wasSaved);
  return removed;
}

void LibraryDocument::setOffsets(int index, int px, int py) {
  if (isBusy() || entryAt(index) == nullptr) return;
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
  if (isBusy() || first < 0 || first >= count()) return;
  offsets = offsets.first(std::min<std::size_t>(offsets.size(), static_cast<std::size_t>(count() - first)));
  if (offsets.empty()) return;
  ApplyOffsets(library_, first, offsets);
  const bool wasSaved = recordChange();
  emit offsetsRangeChanged(first, static_cast<int>(offsets.size()));
  announceChange(wasSaved);
}

void LibraryDocument::exchangeEntries(std::span<PlacedEntry> placed) {
  if (isBusy() || placed.empty()) return;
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
  if (isBusy() && job_ != Job::Import) return old;
  if (old == palette) return old;
  library_.Palette = palette;
  const bool wasSaved = recordChange();
  emit paletteChanged();
  announceChange(wasSaved);
  return old;
}

bool LibraryDocument::fileChangedOnDisk() const {
  if (!fileIdentity_ || filePath_.isEmpty()) return false;
  const std::optional<FileIdentity> now = ReadFileIdentity(filePath_);
  return now && *now != *fileIdentity_;
}

void LibraryDocument::markChanged() {
  if (!isBusy()) touch();
}

void LibraryDocument::clear() {
  if (isBusy()) return;
  library_.ClearImages();
  setFilePath(QString());
  history_->clear();
  fileIdentity_.reset();
  setSaved(true);
  emit libraryReset();
  bump();
}

void LibraryDocument::restore(ImageLibrary library, const QString& path) {
  if (isBusy()) return;
  library_ = std::move(library);
  history_->clear();  // the steps before the crash are not known
  fileIdentity_.reset();
  setFilePath(path);
  const bool wasSaved = recordChange();
  emit libraryReset();
  announceChange(wasSaved);
}

void LibraryDocument::begin(Job job) {
  job_ = job;
  emit busyChanged(true);
}

void LibraryDocument::end(bool ok, const QString& error) {
  job_ = Job::None;
  cancel_.reset();
  importFailure_.clear();
  emit busyChanged(false);
  emit finished(ok, error);
}

bool LibraryDocument::startLoad(const QString& path) {
  if (isBusy()) return false;
  begin(Job::Load);
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  future_ = QtConcurrent::run([this, path, cancel = cancel_] {
    QueuedProgress progress(this, cancel);
    std::shared_ptr<ImageLibrary> fresh;
    std::optional<FileIdentity> identity;
    QString reason;
    bool ok = false, cancelled = false;
    try {
      // Taken before reading: a file that changes while it is read counts as changed.
      identity = ReadFileIdentity(path);
      fresh = std::make_shared<ImageLibrary>();
      ok = ReadLibraryFile(path, *fresh, &progress, reason);
    } catch (const LoadCancelled&) {
      cancelled = true;
    } catch (...) {
      reason = Describe(std::current_exception());
    }
    progress.PostResult([this, path, fresh, identity, ok, cancelled, reason] {
      if (!ok) {
        end(false, cancelled ? QString() : QStringLiteral("%1: %2").arg(path, reason));
        return;
      }
      library_ = std::move(*fresh);
      history_->clear();  // the steps were edits of the library now gone
      setFilePath(path);
      fileIdentity_ = identity;
      emit libraryReset();
      bump();
      end(true, QString());
    });
  });
  return true;
}

bool LibraryDocument::startSave(const QString& path) {
  if (isBusy()) return false;
  begin(Job::Save);
  // The library is only read while the document is busy: no edit reaches it meanwhile.
  future_ = QtConcurrent::run([this, path] {
    QString reason;
    bool ok = false;
    std::optional<FileIdentity> identity;
    try {
      ok = WriteLibraryFile(path, library_, reason);
      if (ok) identity = ReadFileIdentity(path);
    } catch (...) {
      reason = Describe(std::current_exception());
    }
    QueuedProgress(this, nullptr).PostResult([this, path, identity, ok, reason] {
      if (!ok) {
        end(false, QStringLiteral("%1: %2").arg(path, reason));
        return;
      }
      setFilePath(path);
      fileIdentity_ = identity;
      setSaved(true);
      end(true, QString());
    });
  });
  return true;
}

bool LibraryDocument::startImport(const QStringList& files, int transparentIndex) {
  if (isBusy()) return false;
  begin(Job::Import);
  importStart_ = count();
  importPalette_ = library_.Palette;
  importedSheetsOnly_ = true;
  // Set when a file's image cannot go into the document: the files after it are not read.
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  future_ = QtConcurrent::run([this, files, transparentIndex, start = library_.Palette, stop = cancel_] {
    QueuedProgress progress(this, stop);
    QString error;
    bool gaugeShown = false;
    try {
      progress.ProgressBegin(0, static_cast<int>(files.size()) - 1);
      gaugeShown = true;
      // A picture's nearest colours are looked up in the palette the files before it
      // left, so the worker keeps that palette as the document will have it.
      ImageLibrary scratch;
      scratch.Palette = start;
      for (const QString& path : files) {
        scratch.ClearImages();
        const PictureFile read = ReadPictureFile(scratch, path, transparentIndex);
        if (read != PictureFile::Missing) {
          auto step = std::make_shared<ImportStep>();
          step->palette = scratch.Palette;
          step->entries = scratch.RemoveRange(0, scratch.Count());  // a sheet gives one per frame
          step->sheet = read == PictureFile::SpriteSheet;
          progress.Post([this, step] { applyImportStep(*step); });
        }
        progress.ProgressStep(1);
      }
    } catch (const LoadCancelled&) {
      // The document stopped the import and knows why.
    } catch (...) {
      error = Describe(std::current_exception());
    }
    if (gaugeShown) {
      try {
        progress.ProgressEnd();
      } catch (const std::bad_alloc&) {
        // Only the gauge stays up; the end of the import below still arrives.
      }
    }
    progress.PostResult([this, error] {
      const QString failure = importFailure_.isEmpty() ? error : importFailure_;
      endImport();
      end(failure.isEmpty(), failure);
    });
  });
  return true;
}

// Each file goes in as it is read; the whole import becomes one step at its end. An
// image that cannot go in ends the import there, as a file that cannot be read does:
// what went in before stays, nothing of this file goes in.
void LibraryDocument::applyImportStep(ImportStep& step) {
  if (!importFailure_.isEmpty()) return;
  HistoryReplay scope(*this);
  const int before = count();
  try {
    insertEntries(count(), std::move(step.entries));
  } catch (const std::bad_alloc&) {
    importFailure_ = OutOfMemoryMessage();
    if (cancel_) cancel_->store(true);
  }
  if (count() > before) {
    replacePalette(step.palette);
    importedSheetsOnly_ = importedSheetsOnly_ && step.sheet;
  }
}

// The images that went in (up to a failing file) are one step. An import that added
// nothing still marks the library changed, as the command does when cancelled.
void LibraryDocument::endImport() {
  const int added = count() - importStart_;
  if (added == 0) {
    touch();
    return;
  }
  auto step =
      InsertImagesCommand::alreadyInserted(*this, importStart_, added, importPalette_, library_.Palette, tr("Add"));
  if (importedSheetsOnly_) step->setText(tr("Import sprite sheet"));
  history_->push(std::move(step));
}

void LibraryDocument::cancelLoad() {
  if (job_ == Job::Load && cancel_) cancel_->store(true);
}

void LibraryDocument::waitUntilIdle() {
  while (isBusy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace zil::ui
