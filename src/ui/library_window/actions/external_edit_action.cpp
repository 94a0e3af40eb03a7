/*
 * Keeps the external-edit sessions of one document and starts, reopens, ends and describes them.
 * edit() builds an ExternalEditSession as a Qt child of this object, opens its file through
 * Launcher, and only then adds it to sessions_ and connects its moved and ended signals. end() and
 * stopAll() take sessions out of sessions_, close them (which defers their deletion) and emit
 * editingChanged. sessions_ keeps the order of starting, which editedImages() and stateText()
 * follow.
 */
#include "ui/library_window/actions/external_edit_action.h"

#include <QFileInfo>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "ui/app/error_report.h"
#include "ui/app/user_dialogs.h"
#include "ui/document/library_document.h"
#include "ui/library_window/actions/external_edit_session.h"
#include "ui/library_window/actions/picture_launcher.h"

namespace zil::ui {

namespace {

// The name the edited files start with: the library file's, or "New" for a new library.
QString LibraryName(const LibraryDocument& document) {
  // completeBaseName drops only the last extension, so "dragon.zil" gives "dragon"; an empty file
  // path gives an empty name, hence "New".
  const QString name = QFileInfo(document.filePath()).completeBaseName();
  return name.isEmpty() ? QStringLiteral("New") : name;
}

}  // namespace

ExternalEditAction::ExternalEditAction(LibraryDocument& document, std::function<int()> transparentIndex,
                                       QObject* parent)
    : QObject(parent), document_(document), transparentIndex_(std::move(transparentIndex)) {}

ExternalEditAction::~ExternalEditAction() = default;

void ExternalEditAction::edit(int index) {
  const ImageEntry* entry = document_.entryAt(index);
  if (entry == nullptr || document_.isBusy()) return;
  // An image already being edited gets its existing file opened again instead of a second session
  // in a new folder.
  if (ExternalEditSession* running = sessionOf(index)) {
    const QString problem = Launcher().open(running->filePath());
    if (!problem.isEmpty()) ReportFailure(problem);
    return;
  }
  // Pixel bytes fewer than the size needs (from a file written elsewhere) draw nothing.
  if (entry->Width <= 0 || entry->Height <= 0 || entry->Pixels.size() < entry->PixelSize()) {
    ReportFailure(tr("Image %1 has no pixels, so it cannot be edited in another program.").arg(index));
    return;
  }
  ExternalEditSession* session = nullptr;
  try {
    // The constructor writes the PNG file and throws when it cannot, so no half-made session is
    // kept.
    session = new ExternalEditSession(document_, index, LibraryName(document_), transparentIndex_, this);
  } catch (const std::exception& failure) {
    ReportFailure(failure);
    return;
  }
  const QString problem = Launcher().open(session->filePath());
  // A failed launch deletes the session at once: it is neither in sessions_ nor connected yet, so
  // nothing else points at it.
  if (!problem.isEmpty()) {
    delete session;
    ReportFailure(problem);
    return;
  }
  sessions_.push_back(session);
  connect(session, &ExternalEditSession::moved, this, &ExternalEditAction::editingChanged);
  connect(session, &ExternalEditSession::ended, this,
          [this, session](const QString& message) { end(session, message); });
  emit editingChanged();
}

// The session goes once the signal that ended it has run its course; its message comes
// after, outside the edit that removed the image.
void ExternalEditAction::end(ExternalEditSession* session, const QString& message) {
  const auto found = std::find(sessions_.begin(), sessions_.end(), session);
  // A session already ended or stopped by stopAll() is not in the list, so a repeated call returns
  // here.
  if (found == sessions_.end()) return;
  sessions_.erase(found);
  // close() uses deleteLater, so the session outlives the ended emission that led here.
  session->close();
  if (!message.isEmpty()) {
    // A zero-delay single shot runs the message box from the event loop, after the current edit
    // has finished.
    QTimer::singleShot(0, this, [message] { Dialogs().ShowMessage(message); });
  }
  emit editingChanged();
}

void ExternalEditAction::stopAll() {
  // With nothing to stop, no editingChanged is sent.
  if (sessions_.empty()) return;
  // A session may be showing its message box when its window closes: none is deleted
  // under its own feet.
  for (ExternalEditSession* session : sessions_) session->close();
  sessions_.clear();
  emit editingChanged();
}

QList<int> ExternalEditAction::editedImages() const {
  QList<int> images;
  for (const ExternalEditSession* session : sessions_) images << session->index();
  return images;
}

QString ExternalEditAction::editedFile(int index) const {
  const ExternalEditSession* session = sessionOf(index);
  return session != nullptr ? session->filePath() : QString();
}

ExternalEditSession* ExternalEditAction::sessionOf(int index) const {
  for (ExternalEditSession* session : sessions_) {
    if (session->index() == index) return session;
  }
  return nullptr;
}

void ExternalEditAction::chooseProgram() {
  TextRequest request;
  request.Title = tr("External editor");
  request.Label =
      tr("Program that edits images (its arguments may follow; the image's file is added last).\n"
         "Leave it empty for the desktop's program for PNG files.");
  request.Value = ExternalEditorProgram();
  // Cancelling keeps the previous program; an empty answer is stored and means the desktop's
  // program.
  if (const std::optional<QString> program = Dialogs().AskText(request)) SetExternalEditorProgram(*program);
}

QString ExternalEditAction::stateText() const {
  if (sessions_.empty()) return {};
  QStringList numbers;
  // Numbers follow start order, so starting image 12 then image 3 gives "images 12, 3".
  for (const int index : editedImages()) numbers << QString::number(index);
  return sessions_.size() == 1 ? tr("Editing externally: image %1").arg(numbers.front())
                               : tr("Editing externally: images %1").arg(numbers.join(QStringLiteral(", ")));
}

}  // namespace zil::ui
