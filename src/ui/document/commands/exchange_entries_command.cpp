/*
 * Holds a precomputed set of replacement entries, and optionally a palette, as one undo step.
 * Apply and revert both call exchange, which swaps the held entries with the document's and keeps
 * whatever comes out. The held data is therefore always the side that is not in the document. Its
 * pixel size is what heldPixelBytes reports.
 */
#include "ui/document/commands/exchange_entries_command.h"

#include <QCoreApplication>

#include "ui/document/library_document.h"

namespace zil::ui {

ExchangeEntriesCommand::ExchangeEntriesCommand(LibraryDocument& document, std::vector<PlacedEntry> changed,
                                               std::optional<PaletteBytes> palette, const QString& text)
    : DocumentCommand(document), held_(std::move(changed)), palette_(std::move(palette)) {
  setText(text);
}

QString ExchangeEntriesCommand::trimText(int images) {
  return QCoreApplication::translate("DocumentCommand", "Trim %1").arg(ImageCountText(images));
}

QString ExchangeEntriesCommand::remapText() {
  return QCoreApplication::translate("DocumentCommand", "Remap to palette");
}

QString ExchangeEntriesCommand::replaceText() {
  return QCoreApplication::translate("DocumentCommand", "Replace images");
}

std::size_t ExchangeEntriesCommand::heldPixelBytes() const {
  std::size_t bytes = 0;
  for (const PlacedEntry& placed : held_) bytes += placed.Entry.Pixels.size();
  return bytes;
}

// The held entries and palette move into the fresh step instead of being copied, so the pixels
// stay counted by one step only.
std::unique_ptr<HistoryStep> ExchangeEntriesCommand::takeOver() {
  return std::make_unique<ExchangeEntriesCommand>(document(), std::move(held_), std::move(palette_), text());
}

// The first changed image gets the grid's cell. With nothing changed the step returns -1 and the
// cell stays put.
int ExchangeEntriesCommand::focusIndex() const { return held_.empty() ? -1 : held_.front().Position; }

// Each way is the same swap: the held entries (and palette) go in, the document's come out.
void ExchangeEntriesCommand::exchange() {
  document().exchangeEntries(held_);
  // replacePalette hands back the palette it displaced, which the reverse swap then puts back.
  if (palette_) palette_ = document().replacePalette(*palette_);
}

}  // namespace zil::ui
