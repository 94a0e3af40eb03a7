#pragma once
// DocumentCommand: one step of a document's edit history. A step applies its edit
// through the document's exact-inverse mutators and takes it back through them, so
// undoing restores the same images at the same indexes, offsets and palette.
//
// Every step says how many pixel bytes it alone keeps alive and can hand its state to
// a fresh step of its kind (see HistoryStep).
#include <cstddef>
#include <memory>
#include <vector>

#include "core/document/image_entry.h"
#include "ui/document/history_step.h"

namespace zil::ui {

class LibraryDocument;

class DocumentCommand : public HistoryStep {
 public:
  explicit DocumentCommand(LibraryDocument& document) : document_(document) {}

  void redo() final;
  void undo() final;

  void skipNextCall() final { skipNext_ = true; }
  void seal() final { sealed_ = true; }
  // Sealed steps take no merges.
  bool isSealed() const { return sealed_; }

 protected:
  virtual void apply() = 0;
  virtual void revert() = 0;
  // The image the grid's current cell goes to once the step was undone or redone
  // (-1: the cell stays where it is).
  virtual int focusIndex() const = 0;

  LibraryDocument& document() const { return document_; }

 private:
  void replay(bool forward);

  LibraryDocument& document_;
  bool skipNext_ = false;
  bool replayed_ = false;  // its first redo, the edit itself, moves no cell
  bool sealed_ = false;
};

// The pixel bytes of `entries`.
std::size_t PixelBytesOf(const std::vector<ImageEntry>& entries);
// "1 image", "12 images".
QString ImageCountText(int count);
// An action on images as the history names it: "Delete 3 images". A language may put
// the images first.
QString ActionOnImagesText(const QString& action, int count);

}  // namespace zil::ui
