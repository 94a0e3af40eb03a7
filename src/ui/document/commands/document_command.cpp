#include "ui/document/commands/document_command.h"

#include <QCoreApplication>

#include "ui/document/library_document.h"

namespace zil::ui {

void DocumentCommand::redo() { replay(true); }

void DocumentCommand::undo() { replay(false); }

void DocumentCommand::replay(bool forward) {
  if (skipNext_) {
    skipNext_ = false;
    replayed_ = true;
    return;
  }
  {
    // Changes made by a step are the history's: its clean state says whether they are saved.
    LibraryDocument::HistoryReplay scope(document_);
    forward ? apply() : revert();
  }
  if (replayed_) document_.announceReplayed(focusIndex());
  replayed_ = true;
}

std::size_t PixelBytesOf(const std::vector<ImageEntry>& entries) {
  std::size_t bytes = 0;
  for (const ImageEntry& entry : entries) bytes += entry.Pixels.size();
  return bytes;
}

QString ImageCountText(int count) {
  return count == 1 ? QCoreApplication::translate("DocumentCommand", "1 image")
                    : QCoreApplication::translate("DocumentCommand", "%1 images").arg(count);
}

QString ActionOnImagesText(const QString& action, int count) {
  //: %1 is the action (Delete, Cut, Paste, Add), %2 the images it acts on ("3 images").
  return QCoreApplication::translate("DocumentCommand", "%1 %2").arg(action, ImageCountText(count));
}

}  // namespace zil::ui
