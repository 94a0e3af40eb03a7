#pragma once
// TrimImagesCommand: the images of a run trimmed of their transparent borders, or given
// other new entries computed beforehand (flipped). The step holds the entries that are
// not in the document (the new ones while undone, the originals while done) and swaps
// them with the document's on every undo and redo.
#include "core/edits/range_trim.h"
#include "ui/document/commands/document_command.h"

namespace zil::ui {

class TrimImagesCommand : public DocumentCommand {
 public:
  // `trimmed` are the new entries of the images that change, as TrimmedEntries gives them.
  TrimImagesCommand(LibraryDocument& document, std::vector<PlacedEntry> trimmed);
  // `changed` are the new entries of another whole-image edit, `text` its step's name.
  TrimImagesCommand(LibraryDocument& document, std::vector<PlacedEntry> changed, const QString& text);

  std::size_t heldPixelBytes() const override;
  std::unique_ptr<HistoryStep> takeOver() override;

 protected:
  void apply() override { exchange(); }
  void revert() override { exchange(); }
  int focusIndex() const override;

 private:
  void exchange();

  std::vector<PlacedEntry> held_;
};

}  // namespace zil::ui
