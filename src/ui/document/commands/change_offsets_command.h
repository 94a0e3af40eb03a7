#pragma once
// ChangeOffsetsCommand: the offsets of one image. Consecutive changes of the same image
// (typing, stepping, nudging) merge into one step. The moves of one drag on the stage
// merge into one "Move image" step of their own, whatever was done to that image
// before the drag. A step that ends where it began leaves the history.
#include <QtGlobal>

#include "ui/document/commands/document_command.h"

namespace zil::ui {

class ChangeOffsetsCommand : public DocumentCommand {
 public:
  // Sets image `index` to px, py (their low 16 bits), remembering its offsets now. A
  // `drag` other than 0 numbers the drag the move belongs to.
  ChangeOffsetsCommand(LibraryDocument& document, int index, int px, int py, quint64 drag = 0);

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
  quint64 drag_;
  int oldPX_ = 0, oldPY_ = 0;
  int newPX_, newPY_;
};

}  // namespace zil::ui
