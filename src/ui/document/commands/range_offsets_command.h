#pragma once
// RangeOffsetsCommand: new offsets for a run of images at once (shift, set, anchor,
// paste). It keeps the offsets it overwrote, so undoing writes back exactly those.
#include <QString>

#include "core/edits/range_offsets.h"
#include "ui/document/commands/document_command.h"

namespace zil::ui {

class RangeOffsetsCommand : public DocumentCommand {
 public:
  // `offsets` go onto the images first, first + 1, ...; `action` names the step
  // ("Shift" makes "Shift offsets of 12 images").
  RangeOffsetsCommand(LibraryDocument& document, int first, OffsetPairs offsets, const QString& action);

  std::size_t heldPixelBytes() const override { return 0; }
  std::unique_ptr<HistoryStep> takeOver() override;

 protected:
  void apply() override;
  void revert() override;
  int focusIndex() const override { return first_; }

 private:
  RangeOffsetsCommand(LibraryDocument& document, int first, OffsetPairs before, OffsetPairs after);

  int first_;
  OffsetPairs before_;
  OffsetPairs after_;
};

}  // namespace zil::ui
