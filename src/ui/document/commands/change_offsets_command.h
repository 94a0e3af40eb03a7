#pragma once
// ChangeOffsetsCommand: the offsets of one image. Consecutive changes of the same image
// (typing, stepping, nudging) merge into one step.
#include "ui/document/commands/document_command.h"

namespace zil::ui {

class ChangeOffsetsCommand : public DocumentCommand {
 public:
  // Sets image `index` to px, py (their low 16 bits), remembering its offsets now.
  ChangeOffsetsCommand(LibraryDocument& document, int index, int px, int py);

  int id() const override { return kId; }
  bool mergeWith(const QUndoCommand* other) override;
  std::size_t heldPixelBytes() const override { return 0; }
  std::unique_ptr<HistoryStep> takeOver() override;

 protected:
  void apply() override;
  void revert() override;
  int focusIndex() const override { return index_; }

 private:
  static constexpr int kId = 1;

  int index_;
  int oldPX_ = 0, oldPY_ = 0;
  int newPX_, newPY_;
};

}  // namespace zil::ui
