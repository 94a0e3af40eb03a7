#pragma once
// ExchangeEntriesCommand: a whole-image edit computed beforehand — trimmed, flipped,
// replaced from pictures or redrawn in a new palette — as one step. It holds the entries
// (and, when the edit changes it, the palette) that are not in the document: the new ones
// while undone, the old ones while done. Undo and redo are the same swap, so both give
// back the exact pixels and colours.
#include <QString>
#include <optional>
#include <vector>

#include "core/document/image_entry.h"
#include "core/edits/range_trim.h"
#include "ui/document/commands/document_command.h"

namespace zil::ui {

class ExchangeEntriesCommand : public DocumentCommand {
 public:
  // `changed`: the new entries of the images that change, in order; `palette`: the new
  // palette, or nothing when the edit keeps the colours; `text`: the step's name.
  ExchangeEntriesCommand(LibraryDocument& document, std::vector<PlacedEntry> changed,
                         std::optional<PaletteBytes> palette, const QString& text);

  // The names of the steps the list window makes.
  static QString trimText(int images);
  static QString remapText();
  static QString replaceText();

  std::size_t heldPixelBytes() const override;
  std::unique_ptr<HistoryStep> takeOver() override;

 protected:
  void apply() override { exchange(); }
  void revert() override { exchange(); }
  int focusIndex() const override;

 private:
  void exchange();

  std::vector<PlacedEntry> held_;
  std::optional<PaletteBytes> palette_;
};

}  // namespace zil::ui
