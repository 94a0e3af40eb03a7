/*
 * Puts libraries into the first free window of the slot model: New, Open and restores do so at
 * once, while dropped or listed paths wait in a queue and open one at a time. queuedLoad_ marks
 * the window whose load the queue waits for, and that window's jobs-finished signal clears the
 * mark and starts the next path. When no slot is free, the paths still waiting are named in one
 * message and dropped. libraryShown and commandEnded let the main window redraw the preview and
 * move the Edit selector.
 */
#include "ui/main_window/library_opener.h"

#include <QFileInfo>

#include "ui/app/error_guard.h"
#include "ui/app/user_dialogs.h"
#include "ui/document/jobs/library_file_jobs.h"
#include "ui/document/library_document.h"
#include "ui/library_window/library_window.h"

namespace zil::ui {

namespace {

// One refused path takes the singular wording; several are joined with commas, as in "a.ZIL,
// b.ZIL".
QString NoFreeWindowMessage(const QStringList& paths) {
  if (paths.size() == 1) {
    return LibraryOpener::tr("All eight windows are in use: %1 was not opened").arg(paths.first());
  }
  return LibraryOpener::tr("All eight windows are in use: %1 were not opened").arg(paths.join(QStringLiteral(", ")));
}

// The library file a typed name means: the name as typed, else with ".ZIL", else with
// ".zil", the first that exists (the name as typed when none does, for the error).
QString ExistingLibraryPath(const QString& typed) {
  if (QFileInfo::exists(typed)) return typed;
  for (const QString& suffix : {QStringLiteral(".ZIL"), QStringLiteral(".zil")}) {
    if (QFileInfo::exists(typed + suffix)) return typed + suffix;
  }
  return typed;
}

}  // namespace

LibraryOpener::LibraryOpener(SlotModel<LibraryWindow>& slotModel, QObject* parent)
    : QObject(parent), slots_(slotModel) {
  // Every slot's window is connected once here, so a load finishing in any of them can advance the
  // queue.
  for (int slot = 0; slot < kSlotCount; ++slot) {
    LibraryWindow* window = slots_.at(slot);
    connect(&window->jobs(), &LibraryFileJobs::finished, this, [this, window] {
      // Only the awaited window counts, so a save or import ending in another window does not
      // start the next queued path early.
      if (window != queuedLoad_) return;
      queuedLoad_ = nullptr;
      openNextQueued();
    });
  }
}

void LibraryOpener::newLibrary() {
  if (LibraryWindow* window = slots_.open()) {
    window->showNew();
    emit libraryShown();
  }
  emit commandEnded();
}

void LibraryOpener::chooseLibrary() {
  FileRequest request;
  request.Filter =
      tr("ZIL (Zorvek Image Library)") + QStringLiteral("|*.ZIL|") + tr("All Files") + QStringLiteral("|*.*");
  request.AcceptTypedName = true;
  const QStringList chosen = Dialogs().OpenFileNames(request);
  // With every slot taken the command quietly does nothing but the selector rule.
  if (!chosen.isEmpty() && hasFreeSlot()) openLibrary(ExistingLibraryPath(chosen.first()));
  emit commandEnded();
}

bool LibraryOpener::openLibrary(const QString& path) {
  LibraryWindow* window = slots_.open();
  if (window == nullptr) {
    Dialogs().ShowMessage(NoFreeWindowMessage({path}));
    return false;
  }
  window->showLoading(path);
  emit libraryShown();
  emit commandEnded();
  return true;
}

void LibraryOpener::openLibraries(const QStringList& paths) {
  openQueue_ += paths;
  // With a load already awaited, the new paths only wait; that load's finished signal picks them
  // up.
  if (queuedLoad_ == nullptr) openNextQueued();
}

void LibraryOpener::openNextQueued() {
  if (openQueue_.isEmpty()) return;
  if (!hasFreeSlot()) {
    Dialogs().ShowMessage(NoFreeWindowMessage(openQueue_));
    openQueue_.clear();
    return;
  }
  // The mark is set before opening, so the finished signal of this very load restarts the queue.
  queuedLoad_ = slots_.firstFree();
  const QString path = openQueue_.takeFirst();
  RunGuarded([&] { openLibrary(path); });
}

bool LibraryOpener::hasFreeSlot() const { return slots_.firstFree() != nullptr; }

LibraryDocument* LibraryOpener::openRecovered(RecoverySnapshot snapshot) {
  LibraryWindow* window = slots_.open();
  if (window == nullptr) return nullptr;
  window->showRecovered(std::move(snapshot));
  emit libraryShown();
  emit commandEnded();
  return &window->document();
}

bool LibraryOpener::isBusy() const {
  // A queued or awaited load counts as busy even before any document starts its job.
  if (!openQueue_.isEmpty() || queuedLoad_ != nullptr) return true;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (slots_.at(slot)->document().isBusy()) return true;
  }
  return false;
}

// A cancelled load's end would otherwise start the next one while the windows are
// waited for.
void LibraryOpener::dropQueue() {
  openQueue_.clear();
  queuedLoad_ = nullptr;
}

}  // namespace zil::ui
