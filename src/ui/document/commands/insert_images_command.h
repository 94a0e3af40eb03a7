#pragma once
// InsertImagesCommand: images put in at one place (paste, add bitmaps). An import's
// step also carries the palette its colour tables left.
#include <QString>
#include <optional>

#include "ui/document/commands/document_command.h"

namespace zil::ui {

class InsertImagesCommand : public DocumentCommand {
 public:
  // `entries` go in before the image at `position`; `action` names the step ("Paste").
  InsertImagesCommand(LibraryDocument& document, int position, std::vector<ImageEntry> entries, const QString& action);
  // A step for `count` images the document already holds from `position` on, and the
  // palette change that came with them.
  static std::unique_ptr<InsertImagesCommand> alreadyInserted(LibraryDocument& document, int position, int count,
                                                              const PaletteBytes& oldPalette,
                                                              const PaletteBytes& newPalette, const QString& action);

  std::size_t heldPixelBytes() const override { return PixelBytesOf(entries_); }
  std::unique_ptr<HistoryStep> takeOver() override;

 protected:
  void apply() override;
  void revert() override;
  int focusIndex() const override { return position_; }

 private:
  struct PaletteChange {
    PaletteBytes before;
    PaletteBytes after;
  };

  int position_;
  int count_;
  std::vector<ImageEntry> entries_;  // held only while the step is undone
  std::optional<PaletteChange> palette_;
};

}  // namespace zil::ui
