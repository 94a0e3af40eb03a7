#pragma once
// DocumentCommand: one step of a document's edit history. A step applies its edit
// through the document's exact-inverse mutators and takes it back through them, so
// undoing restores the same images at the same indexes, offsets and palette.
//
// Every step says how many pixel bytes it alone keeps alive (images it holds that are
// no longer in the document), which bounds the history's memory, and can hand its state
// to a fresh step of its kind when the history drops its oldest steps.
#include <QUndoCommand>
#include <cstddef>
#include <memory>
#include <vector>

#include "core/document/image_entry.h"

namespace zil::ui {

class LibraryDocument;

class DocumentCommand : public QUndoCommand {
 public:
  explicit DocumentCommand(LibraryDocument& document) : document_(document) {}

  void redo() final;
  void undo() final;

  virtual std::size_t heldPixelBytes() const = 0;
  // A step of the same kind and state; this one is left empty (it is about to go).
  virtual std::unique_ptr<DocumentCommand> takeOver() = 0;

  // The next redo or undo only records that the edit is already in that state: the
  // document changed before the step was pushed, or the history is being rebuilt.
  void skipNextCall() { skipNext_ = true; }
  // A rebuilt step; the steps pushed after it do not merge into it.
  bool isSealed() const { return sealed_; }
  void seal() { sealed_ = true; }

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

}  // namespace zil::ui
