#include "ui/recovery/recovery_manager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <exception>

#include "core/recovery/recovery_folder.h"
#include "core/support/error.h"
#include "ui/app/error_report.h"
#include "ui/app/user_dialogs.h"
#include "ui/document/library_document.h"

namespace zil::ui {

// What the manager knows of one document. All of it lives on the window's thread; the
// worker sees only the snapshot it writes.
struct RecoveryManager::Watched {
  std::string id;
  std::function<QString()> caption;
  QTimer delay;
  std::int64_t lastChange = 0;
  bool writing = false;
  std::shared_ptr<const RecoverySnapshot> waiting;  // the next snapshot to write
  bool removeAfterWrite = false;                    // saved or closed while a write ran
  std::vector<RecoveryItem> discardAfterWrite;      // files this document's next write replaces
};

namespace {

QString Describe(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return QString::fromUtf8(error.what());
  } catch (...) {
    return RecoveryManager::tr("unknown error");
  }
}

}  // namespace

RecoveryManager::RecoveryManager(std::string folder, RecoveryTiming timing, FileSystem& fs, QObject* parent)
    : QObject(parent), timing_(timing) {
  pool_.setMaxThreadCount(1);
  try {
    if (folder.empty()) folder = RecoveryFolderPath();
    store_ = std::make_unique<RecoveryStore>(folder, fs);
  } catch (...) {
    startProblem_ =
        tr("Unsaved work cannot be kept for recovery after a crash: %1").arg(Describe(std::current_exception()));
  }
}

RecoveryManager::~RecoveryManager() {
  pool_.waitForDone();
  failureShown_ = true;  // no box while the editor ends
  for (auto& [document, watched] : watched_) {
    watched->delay.stop();
    removeFile(*watched);
  }
}

void RecoveryManager::watch(LibraryDocument* document, std::function<QString()> caption) {
  auto watched = std::make_unique<Watched>();
  watched->id = std::to_string(nextId_++);  // the store names the file "doc-ID"
  watched->caption = std::move(caption);
  watched->delay.setSingleShot(true);
  watched->delay.setInterval(timing_.delayMs);
  connect(&watched->delay, &QTimer::timeout, this, [this, document] { takeSnapshot(document); });
  watched_[document] = std::move(watched);
  connect(document, &LibraryDocument::changed, this, [this, document] { noteChange(document); });
  connect(document, &LibraryDocument::savedChanged, this, [this, document](bool saved) { noteSaved(document, saved); });
}

std::string RecoveryManager::documentId(const LibraryDocument* document) const {
  const auto found = watched_.find(document);
  return found == watched_.end() ? std::string() : found->second->id;
}

QString RecoveryManager::filePath(const LibraryDocument* document) const {
  if (!store_ || !watched_.contains(document)) return {};
  return QString::fromStdString(store_->FilePath(documentId(document)));
}

// The delay runs from the first change not yet written and is not started again by the
// ones after it, so a steady stream of edits is written every few seconds.
void RecoveryManager::noteChange(LibraryDocument* document) {
  if (!store_ || document->isSaved()) return;
  Watched& watched = *watched_.at(document);
  watched.lastChange = QDateTime::currentSecsSinceEpoch();
  if (!watched.delay.isActive()) watched.delay.start();
}

void RecoveryManager::noteSaved(LibraryDocument* document, bool saved) {
  if (!store_) return;
  if (!saved) {
    noteChange(document);
    return;
  }
  Watched& watched = *watched_.at(document);
  watched.delay.stop();
  watched.waiting.reset();
  // A write still running would bring the file back: it is removed when that write ends.
  if (watched.writing) {
    watched.removeAfterWrite = true;
  } else {
    removeFile(watched);
  }
}

void RecoveryManager::takeSnapshot(LibraryDocument* document) {
  Watched& watched = *watched_.at(document);
  watched.delay.stop();
  if (document->isSaved()) return;
  auto snapshot = std::make_shared<RecoverySnapshot>();
  snapshot->Info.Caption = watched.caption().toStdString();
  snapshot->Info.OriginalPath = document->filePath().toStdString();
  snapshot->Info.OriginalFile = document->fileIdentity();
  snapshot->Info.LastChange = watched.lastChange;
  snapshot->Library = document->library();  // shares the pixel blocks
  watched.removeAfterWrite = false;
  if (watched.writing) {
    watched.waiting = std::move(snapshot);  // takes the place of any older one waiting
  } else {
    startWrite(document, std::move(snapshot));
  }
}

void RecoveryManager::startWrite(LibraryDocument* document, std::shared_ptr<const RecoverySnapshot> snapshot) {
  Watched& watched = *watched_.at(document);
  watched.writing = true;
  RecoveryStore* store = store_.get();
  QtConcurrent::run(&pool_, [store, id = watched.id, snapshot = std::move(snapshot)]() mutable {
    QString error;
    try {
      store->Write(id, *snapshot);
    } catch (...) {
      error = Describe(std::current_exception());
    }
    // The snapshot's last references to pixel blocks go here, off the
    // window's thread.
    snapshot.reset();
    return error;
  }).then(this, [this, document](const QString& error) { finishWrite(document, error); });
}

void RecoveryManager::finishWrite(LibraryDocument* document, const QString& error) {
  Watched& watched = *watched_.at(document);
  watched.writing = false;
  if (error.isEmpty()) {
    failureShown_ = false;
    // The document is safe under its own name now: the files it came from may go.
    for (const RecoveryItem& item : std::exchange(watched.discardAfterWrite, {})) {
      try {
        store_->Discard(item);
      } catch (const Error&) {
        // Left in place, it is offered once more at the next start.
      }
    }
  }
  if (watched.removeAfterWrite) {
    watched.removeAfterWrite = false;
    removeFile(watched);
  } else if (watched.waiting) {
    startWrite(document, std::exchange(watched.waiting, nullptr));
  }
  emit written(document, error.isEmpty(), error);
  if (!error.isEmpty()) reportFailure(error);
}

void RecoveryManager::removeFile(Watched& watched) {
  if (!store_) return;
  try {
    store_->Remove(watched.id);
  } catch (const Error& error) {
    reportFailure(QString::fromUtf8(error.what()));
  }
}

void RecoveryManager::reportFailure(const QString& error) {
  if (failureShown_) return;
  failureShown_ = true;
  ReportFailure(tr("Unsaved work cannot be kept for recovery after a crash: %1").arg(error));
}

std::vector<RecoveryItem> RecoveryManager::claimOrphans() {
  if (!store_) return {};
  return store_->ClaimOrphans();
}

RecoverySnapshot RecoveryManager::read(const RecoveryItem& item) const { return store_->Read(item); }

void RecoveryManager::discard(const RecoveryItem& item) { store_->Discard(item); }

void RecoveryManager::adopt(LibraryDocument* document, const RecoveryItem& item) {
  if (!store_) return;
  Watched& watched = *watched_.at(document);
  watched.lastChange = item.Info.LastChange;
  watched.discardAfterWrite.push_back(item);
  takeSnapshot(document);
}

bool RecoveryManager::anyWriteOpen() const {
  return std::any_of(watched_.begin(), watched_.end(),
                     [](const auto& entry) { return entry.second->writing || entry.second->waiting; });
}

void RecoveryManager::waitForWrites() {
  while (anyWriteOpen()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace zil::ui
