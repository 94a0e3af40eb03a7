#pragma once
// OffsetEditor: the PX and PY fields and the Edit selector. The fields show the offsets
// of the current image of the slot the selector names and write what is typed into
// them back into that image, one undo step through its document; the nudge keys move
// the image through the fields, and undo and redo act on that slot's document. It finds
// the edited image through a function, so it knows documents and not their windows.
#include <QObject>
#include <functional>

namespace zil::ui {

class LibraryDocument;
class SpinField;

class OffsetEditor : public QObject {
  Q_OBJECT

 public:
  // The image the fields edit in a slot: its document and index (a null document when
  // the slot has no open window).
  struct EditedImage {
    LibraryDocument* document = nullptr;
    int index = -1;
  };
  using ImageInSlot = std::function<EditedImage(int slot)>;

  // Edits through the fields `px` and `py` the image `imageInSlot` gives for the slot
  // `editedSlot` names. The fields must outlive the editor.
  OffsetEditor(SpinField* px, SpinField* py, SpinField* editedSlot, ImageInSlot imageInSlot, QObject* parent = nullptr);

  int editedSlot() const;
  void setEditedSlot(int slot);
  // New, Open and a restore leave the selector on slot 0 at least.
  void selectAtLeastSlotZero();

  // The fields show the offsets of `slot`'s current image when it is the edited slot.
  void showSlot(int slot);
  // `slot`'s document changed: the fields show the image they now edit, unless the
  // change is the fields' own write (a half-typed value stays as it was typed).
  void followChange(int slot);

  // Runs before the focused control sees the key; true when the key was used.
  bool nudgeByKey(int key, Qt::KeyboardModifiers modifiers);
  // Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z act on the edited slot's document.
  void undo();
  void redo();

 signals:
  // The selector names another slot.
  void editedSlotChanged();

 private:
  void storeOffset(SpinField* field);
  void nudge(int dx, int dy, bool yFirst);

  SpinField* px_;
  SpinField* py_;
  SpinField* editedSlot_;
  ImageInSlot imageInSlot_;
  bool storing_ = false;  // the fields' own write is not shown back into them
};

}  // namespace zil::ui
