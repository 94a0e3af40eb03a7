#pragma once
// MoveImageCommand: an image dragged to new offsets ("Move image"). Every move of one
// drag merges into one step, whatever was done to that image before the drag; a drag
// that ends where it began leaves no step.
#include <QtGlobal>

#include "ui/document/commands/document_command.h"

namespace zil::ui {

class MoveImageCommand : public DocumentCommand {
 public:
  // Sets image `index` to px, py (their low 16 bits), remembering its offsets now; the
  // moves of the drag numbered `drag` merge.
  MoveImageCommand(LibraryDocument& document, int index, int px, int py, quint64 drag);

  int id() const override { return kId; }
  bool mergeWith(const QUndoCommand* other) override;
  std::size_t heldPixelBytes() const override { return 0; }
  std::unique_ptr<HistoryStep> takeOver() override;

 protected:
  void apply() override;
  void revert() override;
  int focusIndex() const override { return index_; }

 private:
  static constexpr int kId = 2;

  int index_;
  quint64 drag_;
  int oldPX_ = 0, oldPY_ = 0;
  int newPX_, newPY_;
};

}  // namespace zil::ui
