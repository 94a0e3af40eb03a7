#pragma once
// ReplacePaletteCommand: a new palette for the whole library (load palette).
#include "ui/document/commands/document_command.h"

namespace zil::ui {

class ReplacePaletteCommand : public DocumentCommand {
 public:
  ReplacePaletteCommand(LibraryDocument& document, const PaletteBytes& palette);

  std::size_t heldPixelBytes() const override { return 0; }
  std::unique_ptr<HistoryStep> takeOver() override;

 protected:
  void apply() override;
  void revert() override;
  int focusIndex() const override { return -1; }

 private:
  PaletteBytes other_;  // the palette the next redo or undo puts in
};

}  // namespace zil::ui
