/*
 * Holds replacement entries and a palette as one step. Every undo and redo swaps both with the
 * document's, so held_ always holds the side the document lacks, and heldPixelBytes counts its
 * entries' pixels.
 */
#include "ui/document/commands/replace_images_command.h"

#include <QCoreApplication>

#include "ui/document/library_document.h"

namespace zil::ui {

ReplaceImagesCommand::ReplaceImagesCommand(LibraryDocument& document, ImageReplacement replacement)
    : DocumentCommand(document), held_(std::move(replacement)) {
  setText(QCoreApplication::translate("DocumentCommand", "Replace images"));
}

std::size_t ReplaceImagesCommand::heldPixelBytes() const {
  std::size_t bytes = 0;
  for (const PlacedEntry& placed : held_.Changed) bytes += placed.Entry.Pixels.size();
  return bytes;
}

// Moving held_ leaves the pixels owned by the fresh step alone.
std::unique_ptr<HistoryStep> ReplaceImagesCommand::takeOver() {
  return std::make_unique<ReplaceImagesCommand>(document(), std::move(held_));
}

// The first changed image gets the cell, or -1 when there are none.
int ReplaceImagesCommand::focusIndex() const { return held_.Changed.empty() ? -1 : held_.Changed.front().Position; }

// Each way is the same swap: the held entries and palette go in, the document's come out.
void ReplaceImagesCommand::exchange() {
  document().exchangeEntries(held_.Changed);
  // The palette that comes out is kept for the reverse swap.
  held_.Palette = document().replacePalette(held_.Palette);
}

}  // namespace zil::ui
