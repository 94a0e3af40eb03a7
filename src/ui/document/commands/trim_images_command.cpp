/*
 * Holds placed entries that are outside the document and trades them with the document's entries
 * at the same positions; apply and revert both exchange, so the held list alternates between new
 * and original entries.
 */
#include "ui/document/commands/trim_images_command.h"

#include <QCoreApplication>

#include "ui/document/library_document.h"

namespace zil::ui {

TrimImagesCommand::TrimImagesCommand(LibraryDocument& document, std::vector<PlacedEntry> trimmed)
    : DocumentCommand(document), held_(std::move(trimmed)) {
  setText(
      QCoreApplication::translate("DocumentCommand", "Trim %1").arg(ImageCountText(static_cast<int>(held_.size()))));
}

TrimImagesCommand::TrimImagesCommand(LibraryDocument& document, std::vector<PlacedEntry> changed, const QString& text)
    : DocumentCommand(document), held_(std::move(changed)) {
  setText(text);
}

std::size_t TrimImagesCommand::heldPixelBytes() const {
  std::size_t bytes = 0;
  for (const PlacedEntry& placed : held_) bytes += placed.Entry.Pixels.size();
  return bytes;
}

std::unique_ptr<HistoryStep> TrimImagesCommand::takeOver() {
  // Moves held_ out, leaving this step empty; the old text is set back because this constructor
  // names the step Trim with a count.
  auto copy = std::make_unique<TrimImagesCommand>(document(), std::move(held_));
  copy->setText(text());
  return copy;
}

int TrimImagesCommand::focusIndex() const { return held_.empty() ? -1 : held_.front().Position; }

void TrimImagesCommand::exchange() { document().exchangeEntries(held_); }

}  // namespace zil::ui
