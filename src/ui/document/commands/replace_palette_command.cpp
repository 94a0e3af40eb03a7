#include "ui/document/commands/replace_palette_command.h"

#include <QCoreApplication>

#include "ui/document/library_document.h"

namespace zil::ui {

ReplacePaletteCommand::ReplacePaletteCommand(LibraryDocument& document, const PaletteBytes& palette)
    : DocumentCommand(document), other_(palette) {
  setText(QCoreApplication::translate("DocumentCommand", "Load palette"));
}

std::unique_ptr<HistoryStep> ReplacePaletteCommand::takeOver() {
  return std::make_unique<ReplacePaletteCommand>(document(), other_);
}

// The palette goes in and the one it replaced waits for the way back (and forth again).
void ReplacePaletteCommand::apply() { other_ = document().replacePalette(other_); }

void ReplacePaletteCommand::revert() { other_ = document().replacePalette(other_); }

}  // namespace zil::ui
