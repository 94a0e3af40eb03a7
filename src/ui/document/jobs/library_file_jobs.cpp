#include "ui/document/jobs/library_file_jobs.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <new>
#include <utility>

#include "core/formats/library/library_file.h"
#include "ui/app/out_of_memory.h"
#include "ui/document/commands/insert_images_command.h"
#include "ui/document/library_files.h"

namespace zil::ui {

namespace {

// Raised inside the reader when a load is cancelled (or an import stopped); it unwinds
// the reader, which leaves the library it was reading into as it was.
struct LoadCancelled {};

// Progress of the worker, sent to the jobs on their own thread. Queued calls from one
// thread arrive in the order they were sent, so the end of the work comes after its
// last step.
class QueuedProgress : public ProgressHooks {
 public:
  QueuedProgress(LibraryFileJobs* jobs, std::shared_ptr<std::atomic<bool>> cancel)
      : jobs_(jobs), cancel_(std::move(cancel)) {}
  void ProgressBegin(int minimum, int maximum) override {
    Post([jobs = jobs_, minimum, maximum] { emit jobs->progressStarted(minimum, maximum); });
  }
  void ProgressStep(int delta) override {
    if (cancel_ && cancel_->load()) throw LoadCancelled{};
    Post([jobs = jobs_, delta] { emit jobs->progressAdvanced(delta); });
  }
  void ProgressEnd() override {
    Post([jobs = jobs_] { emit jobs->progressEnded(); });
  }

  template <typename Call>
  void Post(Call call) {
    QMetaObject::invokeMethod(jobs_, std::move(call), Qt::QueuedConnection);
  }

  // The end of the work must arrive, or the document would stay locked for good and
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
  LibraryFileJobs* jobs_;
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
    return LibraryFileJobs::tr("unknown error");
  }
}

}  // namespace

// What one imported file adds: the palette after its colour table went in, and its image.
struct LibraryFileJobs::ImportStep {
  PaletteBytes palette{};
  std::vector<ImageEntry> entries;
  bool sheet = false;  // the frames of a sprite sheet
};

LibraryFileJobs::LibraryFileJobs(LibraryDocument& document, QObject* parent) : QObject(parent), document_(document) {}

LibraryFileJobs::~LibraryFileJobs() {
  if (cancel_) cancel_->store(true);
  future_.waitForFinished();
}

bool LibraryFileJobs::begin(Job job) {
  if (document_.isBusy()) return false;
  job_ = job;
  lock_.emplace(document_);
  return true;
}

void LibraryFileJobs::end(bool ok, const QString& error) {
  job_ = Job::None;
  cancel_.reset();
  importFailure_.clear();
  lock_.reset();
  emit finished(ok, error);
}

bool LibraryFileJobs::startLoad(const QString& path) {
  if (!begin(Job::Load)) return false;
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
      lock_->letThrough([&] { document_.takeLoaded(std::move(*fresh), path, identity); });
      end(true, QString());
    });
  });
  return true;
}

bool LibraryFileJobs::startSave(const QString& path) {
  if (!begin(Job::Save)) return false;
  // The library is only read while the document is locked: no edit reaches it meanwhile.
  future_ = QtConcurrent::run([this, path] {
    QString reason;
    bool ok = false;
    std::optional<FileIdentity> identity;
    try {
      ok = WriteLibraryFile(path, document_.library(), reason);
      if (ok) identity = ReadFileIdentity(path);
    } catch (...) {
      reason = Describe(std::current_exception());
    }
    QueuedProgress(this, nullptr).PostResult([this, path, identity, ok, reason] {
      if (!ok) {
        end(false, QStringLiteral("%1: %2").arg(path, reason));
        return;
      }
      lock_->letThrough([&] { document_.markWritten(path, identity); });
      end(true, QString());
    });
  });
  return true;
}

bool LibraryFileJobs::startImport(const QStringList& files, int transparentIndex) {
  if (!begin(Job::Import)) return false;
  importStart_ = document_.count();
  importPalette_ = document_.palette();
  importedSheetsOnly_ = true;
  // Set when a file's image cannot go into the document: the files after it are not read.
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  // Where the images go in the library's file: an import it could not save is refused.
  const std::uint64_t fileEnd = LibraryFileEnd(document_.library());
  future_ = QtConcurrent::run([this, files, transparentIndex, start = document_.palette(), stop = cancel_, fileEnd] {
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
      std::uint64_t end = fileEnd;
      for (const QString& path : files) {
        scratch.ClearImages();
        const PictureFile read = ReadPictureFile(scratch, path, transparentIndex, end);
        for (const ImageEntry& entry : scratch.Entries()) end += StoredImageBytes(entry.Width, entry.Height);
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
      // The jobs stopped the import and know why.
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
void LibraryFileJobs::applyImportStep(ImportStep& step) {
  if (!importFailure_.isEmpty()) return;
  LibraryDocument::HistoryReplay scope(document_);
  const int before = document_.count();
  lock_->letThrough([&] {
    try {
      document_.appendEntries(std::move(step.entries));
    } catch (const std::bad_alloc&) {
      importFailure_ = OutOfMemoryMessage();
      if (cancel_) cancel_->store(true);
    }
    if (document_.count() > before) {
      document_.replacePalette(step.palette);
      importedSheetsOnly_ = importedSheetsOnly_ && step.sheet;
    }
  });
}

// The images that went in (up to a failing file) are one step. An import that added
// nothing still marks the library changed, as the command does when cancelled.
void LibraryFileJobs::endImport() {
  const int added = document_.count() - importStart_;
  if (added == 0) {
    lock_->letThrough([&] { document_.markChanged(); });
    return;
  }
  auto step = InsertImagesCommand::alreadyInserted(document_, importStart_, added, importPalette_, document_.palette(),
                                                   tr("Add"));
  if (importedSheetsOnly_) step->setText(tr("Import sprite sheet"));
  lock_->letThrough([&] { document_.edit(std::move(step)); });
}

void LibraryFileJobs::cancelLoad() {
  if (job_ == Job::Load && cancel_) cancel_->store(true);
}

void LibraryFileJobs::waitUntilIdle() {
  while (isRunning()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace zil::ui
