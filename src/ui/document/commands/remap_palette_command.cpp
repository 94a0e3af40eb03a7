/*
 * Holds a palette and the redrawn entries as one step. Every undo and redo swaps both with the
 * document's copies, so held_ always holds the set that is not in the document.
 */
#include "ui/document/commands/remap_palette_command.h"

#include <QCoreApplication>

#include "ui/document/library_document.h"

namespace zil::ui {

RemapPaletteCommand::RemapPaletteCommand(LibraryDocument& document, RemapResult remap)
    : DocumentCommand(document), held_(std::move(remap)) {
  setText(QCoreApplication::translate("DocumentCommand", "Remap to palette"));
}

// Only the held entries' pixels are counted. The palette is excluded.
std::size_t RemapPaletteCommand::heldPixelBytes() const {
  std::size_t bytes = 0;
  for (const PlacedEntry& placed : held_.Changed) bytes += placed.Entry.Pixels.size();
  return bytes;
}

std::unique_ptr<HistoryStep> RemapPaletteCommand::takeOver() {
  // held_ moves into the fresh step, so its pixels are held by one step only.
  return std::make_unique<RemapPaletteCommand>(document(), std::move(held_));
}

// With no changed entries it returns -1, and the cell stays where it is.
int RemapPaletteCommand::focusIndex() const { return held_.Changed.empty() ? -1 : held_.Changed.front().Position; }

// Each way is the same swap: the held entries and palette go in, the document's come out.
void RemapPaletteCommand::exchange() {
  document().exchangeEntries(held_.Changed);
  held_.Palette = document().replacePalette(held_.Palette);
}

}  // namespace zil::ui
