#pragma once
// RemoveImagesCommand: a run of images taken out (cut, delete). The step keeps them
// while it is done, so undoing puts the very same images back.
#include <QString>

#include "ui/document/commands/document_command.h"

namespace zil::ui {

class RemoveImagesCommand : public DocumentCommand {
 public:
  // `action` names the step ("Delete", "Cut").
  RemoveImagesCommand(LibraryDocument& document, int first, int count, const QString& action);

  std::size_t heldPixelBytes() const override { return PixelBytesOf(removed_); }
  std::unique_ptr<HistoryStep> takeOver() override;

 protected:
  void apply() override;
  void revert() override;
  int focusIndex() const override { return first_; }

 private:
  int first_;
  int count_;
  std::vector<ImageEntry> removed_;  // held only while the step is done
};

}  // namespace zil::ui
