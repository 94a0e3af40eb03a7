/*
 * Holds the open library and runs its loads, saves and imports on a QtConcurrent worker. A job
 * sets job_ through begin, which makes isBusy true and the edit methods refuse changes; insertions
 * and palette replacement still pass during an import so its own steps can land. Results come back
 * to the document's thread as queued calls through QueuedProgress, and end clears the job and
 * emits finished. A load reads into a fresh library that is swapped in only on success; cancelling
 * sets a shared atomic flag that the next progress step turns into an exception.
 */
#include "ui/library_document.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <exception>

#include "ui/library_files.h"

namespace zil::ui {

namespace {

// Raised inside the reader when a load is cancelled; it unwinds the reader, which
// leaves the library it was reading into as it was.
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
    // Cancellation is checked at each step: throwing here unwinds the reader on the worker, and
    // startLoad catches LoadCancelled to end with no message. Jobs built with a null flag never
    // cancel.
    if (cancel_ && cancel_->load()) throw LoadCancelled{};
    Post([document = document_, delta] { emit document->progressAdvanced(delta); });
  }
  void ProgressEnd() override {
    Post([document = document_] { emit document->progressEnded(); });
  }

  template <typename Call>
  void Post(Call call) {
    // Qt::QueuedConnection makes the call run in document_'s thread's event loop, not on the
    // worker that posts it.
    QMetaObject::invokeMethod(document_, std::move(call), Qt::QueuedConnection);
  }

 private:
  LibraryDocument* document_;
  std::shared_ptr<std::atomic<bool>> cancel_;
};

// Rethrows to recover the exception's text; anything that is not a std::exception becomes "unknown
// error".
QString Describe(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return QString::fromUtf8(error.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

}  // namespace

// What one imported file adds: the palette after its colour table went in, and its image.
struct LibraryDocument::ImportStep {
  PaletteBytes palette{};
  std::vector<ImageEntry> entries;
};

LibraryDocument::LibraryDocument(QObject* parent) : QObject(parent) {}

LibraryDocument::~LibraryDocument() {
  // Raises the cancel flag of a running load so it stops at its next step, then blocks until the
  // worker returns; saves and imports set no flag and run to their end.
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

// Marks unsaved before bumping, so savedChanged is emitted ahead of changed.
void LibraryDocument::touch() {
  setSaved(false);
  bump();
}

void LibraryDocument::setSaved(bool saved) {
  if (saved == saved_) return;
  saved_ = saved;
  emit savedChanged(saved);
}

void LibraryDocument::setFilePath(const QString& path) {
  if (path == filePath_) return;
  filePath_ = path;
  emit filePathChanged(path);
}

void LibraryDocument::insertEntries(int position, std::vector<ImageEntry> entries) {
  // Only an import job lets insertions through, because its own steps arrive by this path; during
  // a load or save nothing is inserted.
  if (isBusy() && job_ != Job::Import) return;  // the worker is reading the library
  position = std::clamp(position, 0, count());
  const int added = static_cast<int>(entries.size());
  library_.InsertRange(position, std::move(entries));  // the entries after it move once
  // touch runs even when `entries` is empty: the revision grows and the document is marked
  // unsaved, with no insertion signal.
  if (added > 0) emit entriesInserted(position, added);
  touch();
}

std::vector<ImageEntry> LibraryDocument::removeEntries(int first, int count) {
  std::vector<ImageEntry> removed;
  if (isBusy()) return removed;
  first = std::max(first, 0);
  // With 5 entries, first 3 and count 10 give count 2; a first of 7 gives count 0.
  count = std::clamp(count, 0, std::max(this->count() - first, 0));
  removed = library_.RemoveRange(first, count);  // the entries after it move once
  if (count > 0) emit entriesRemoved(first, count);
  touch();
  return removed;
}

void LibraryDocument::setOffsets(int index, int px, int py) {
  if (isBusy() || entryAt(index) == nullptr) return;
  ImageEntry& entry = library_.At(index);
  // 70000 is stored as 4464.
  const auto newPX = static_cast<std::int16_t>(px), newPY = static_cast<std::int16_t>(py);  // the low 16 bits
  // Returning before touch leaves the revision and the saved state alone when nothing differs.
  if (entry.PX == newPX && entry.PY == newPY) return;
  entry.PX = newPX;
  entry.PY = newPY;
  emit offsetsChanged(index);
  touch();
}

PaletteBytes LibraryDocument::replacePalette(const PaletteBytes& palette) {
  PaletteBytes old = library_.Palette;
  if (isBusy() && job_ != Job::Import) return old;
  // An equal palette returns early with no signal and no revision bump.
  if (old == palette) return old;
  library_.Palette = palette;
  emit paletteChanged();
  bump();
  return old;
}

void LibraryDocument::markChanged() {
  if (!isBusy()) touch();
}

void LibraryDocument::clear() {
  if (isBusy()) return;
  library_.ClearImages();
  setFilePath(QString());
  // Forces the saved state to true and emits libraryReset before bump, so views reset before
  // changed arrives.
  setSaved(true);
  emit libraryReset();
  bump();
}

void LibraryDocument::restore(ImageLibrary library, const QString& path) {
  if (isBusy()) return;
  library_ = std::move(library);
  setFilePath(path);
  emit libraryReset();
  touch();
}

void LibraryDocument::begin(Job job) {
  // job_ is set before busyChanged is emitted, so receivers already see isBusy true.
  job_ = job;
  emit busyChanged(true);
}

void LibraryDocument::end(bool ok, const QString& error) {
  job_ = Job::None;
  // The document drops its flag here; the worker keeps its own shared copy until it returns.
  cancel_.reset();
  emit busyChanged(false);
  emit finished(ok, error);
}

bool LibraryDocument::startLoad(const QString& path) {
  if (isBusy()) return false;
  begin(Job::Load);
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  // The library is read into `fresh`, held by shared_ptr so the queued call below can take it over
  // after the worker's lambda has returned.
  future_ = QtConcurrent::run([this, path, cancel = cancel_] {
    QueuedProgress progress(this, cancel);
    auto fresh = std::make_shared<ImageLibrary>();
    QString reason;
    bool ok = false, cancelled = false;
    try {
      ok = ReadLibraryFile(path, *fresh, &progress, reason);
    } catch (const LoadCancelled&) {
      cancelled = true;
    } catch (...) {
      reason = Describe(std::current_exception());
    }
    // Runs on the document's thread: a cancelled load ends with ok false and an empty message, a
    // failed one with "path: reason".
    progress.Post([this, path, fresh, ok, cancelled, reason] {
      if (!ok) {
        end(false, cancelled ? QString() : QStringLiteral("%1: %2").arg(path, reason));
        return;
      }
      // library_ is replaced only on success; the saved state is left as it was, and the file path
      // changes before libraryReset.
      library_ = std::move(*fresh);
      setFilePath(path);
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
    try {
      ok = WriteLibraryFile(path, library_, reason);
    } catch (...) {
      reason = Describe(std::current_exception());
    }
    // A QueuedProgress with no cancel flag serves only to post the result back to the document's
    // thread.
    QueuedProgress(this, nullptr).Post([this, path, ok, reason] {
      if (!ok) {
        end(false, QStringLiteral("%1: %2").arg(path, reason));
        return;
      }
      setFilePath(path);
      setSaved(true);
      end(true, QString());
    });
  });
  return true;
}

bool LibraryDocument::startImport(const QStringList& files, int transparentIndex) {
  if (isBusy()) return false;
  begin(Job::Import);
  future_ = QtConcurrent::run([this, files, transparentIndex, start = library_.Palette] {
    QueuedProgress progress(this, nullptr);
    // The range is 0..files - 1 with one step per file read or skipped; a failing file breaks out
    // before its step.
    progress.ProgressBegin(0, static_cast<int>(files.size()) - 1);
    // A picture's nearest colours are looked up in the palette the files before it
    // left, so the worker keeps that palette as the document will have it.
    ImageLibrary scratch;
    scratch.Palette = start;
    QString error;
    for (const QString& path : files) {
      try {
        // Only the images are cleared; the palette carries from one file to the next, so At(0)
        // below is the first image this file added.
        scratch.ClearImages();
        if (ReadPictureFile(scratch, path, transparentIndex)) {
          auto step = std::make_shared<ImportStep>();
          step->palette = scratch.Palette;
          step->entries.push_back(std::move(scratch.At(0)));
          // Each step is a queued call, so the document applies them in file order on its thread
          // while the job is still Import.
          progress.Post([this, step] { applyImportStep(*step); });
        }
      } catch (...) {
        error = Describe(std::current_exception());
        break;
      }
      progress.ProgressStep(1);
    }
    progress.ProgressEnd();
    progress.Post([this, error] {
      // However many files went in, the end marks the document unsaved and bumps the revision,
      // even when no file was read.
      touch();
      end(error.isEmpty(), error);
    });
  });
  return true;
}

void LibraryDocument::applyImportStep(ImportStep& step) {
  replacePalette(step.palette);
  // The palette goes in before the image, so paletteChanged is emitted ahead of entriesInserted.
  insertEntries(count(), std::move(step.entries));
}

void LibraryDocument::cancelLoad() {
  // Only a load has a flag to raise; during a save or an import, or when idle, nothing happens.
  if (job_ == Job::Load && cancel_) cancel_->store(true);
}

// Blocks in the event loop until end, which arrives as a queued call, clears job_.
void LibraryDocument::waitUntilIdle() {
  while (isBusy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace zil::ui
