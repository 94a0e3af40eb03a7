#pragma once
// RemapPaletteCommand: the library's palette replaced and its images redrawn in it, so
// they keep their look. The step holds the palette and the entries that are not in the
// document (the new ones while undone, the old ones while done) and swaps both with the
// document's on every undo and redo, so undo gives back the exact pixels and colours.
#include "core/edits/palette_remap.h"
#include "ui/document/commands/document_command.h"

namespace zil::ui {

class RemapPaletteCommand : public DocumentCommand {
 public:
  // `remap` as RemappedLibrary computed it for the document.
  RemapPaletteCommand(LibraryDocument& document, RemapResult remap);

  std::size_t heldPixelBytes() const override;
  std::unique_ptr<HistoryStep> takeOver() override;

 protected:
  void apply() override { exchange(); }
  void revert() override { exchange(); }
  int focusIndex() const override;

 private:
  void exchange();

  RemapResult held_;
};

}  // namespace zil::ui
