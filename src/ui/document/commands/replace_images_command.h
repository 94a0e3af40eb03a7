#pragma once
// ReplaceImagesCommand: images redrawn from picture files, offsets kept, and the palette
// the pictures brought. The step holds the entries and the palette that are not in the
// document and swaps both with the document's on every undo and redo.
#include "core/edits/replace_images.h"
#include "ui/document/commands/document_command.h"

namespace zil::ui {

class ReplaceImagesCommand : public DocumentCommand {
 public:
  // `replacement` as ReplacedImages computed it for the document.
  ReplaceImagesCommand(LibraryDocument& document, ImageReplacement replacement);

  std::size_t heldPixelBytes() const override;
  std::unique_ptr<HistoryStep> takeOver() override;

 protected:
  void apply() override { exchange(); }
  void revert() override { exchange(); }
  int focusIndex() const override;

 private:
  void exchange();

  ImageReplacement held_;
};

}  // namespace zil::ui
