#include "ui/main_window/offset_editor.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <limits>
#include <memory>

#include "ui/app/error_guard.h"
#include "ui/document/commands/change_offsets_command.h"
#include "ui/document/library_document.h"
#include "ui/widgets/spin_field.h"

namespace zil::ui {

namespace {

// Adds `delta` to a spin field's value, stopping at the ends of the integer range.
void AddTo(SpinField* field, int delta) {
  const long long sum = static_cast<long long>(field->Value()) + delta;
  field->SetValue(
      static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

}  // namespace

OffsetEditor::OffsetEditor(SpinField* px, SpinField* py, SpinField* editedSlot, ImageInSlot imageInSlot,
                           QObject* parent)
    : QObject(parent), px_(px), py_(py), editedSlot_(editedSlot), imageInSlot_(std::move(imageInSlot)) {
  connect(px_, &SpinField::Changed, this, Guarded([this] { storeOffset(px_); }));
  connect(py_, &SpinField::Changed, this, Guarded([this] { storeOffset(py_); }));
  connect(editedSlot_, &SpinField::Changed, this, Guarded([this] {
            showSlot(editedSlot_->Value());
            emit editedSlotChanged();
          }));
}

int OffsetEditor::editedSlot() const { return editedSlot_->Value(); }

void OffsetEditor::setEditedSlot(int slot) { editedSlot_->SetValue(slot); }

void OffsetEditor::selectAtLeastSlotZero() {
  if (editedSlot() == -1) setEditedSlot(0);
}

void OffsetEditor::showSlot(int slot) {
  if (slot != editedSlot()) return;
  const EditedImage image = imageInSlot_(slot);
  const ImageEntry* entry = image.document ? image.document->entryAt(image.index) : nullptr;
  if (!entry) return;
  // Each write runs the change handler, which finds the entry's own value and so
  // leaves the document's saved state alone.
  px_->SetValue(entry->PX);
  py_->SetValue(entry->PY);
}

void OffsetEditor::followChange(int slot) {
  if (!storing_) showSlot(slot);
}

// A field whose value differs from the edited image's offset writes it (the other
// offset stays); the offset keeps the value's low 16 bits. The field is not rewritten
// from the entry meanwhile: a half-typed value stays as it was typed.
void OffsetEditor::storeOffset(SpinField* field) {
  const EditedImage image = imageInSlot_(editedSlot());
  const ImageEntry* entry = image.document ? image.document->entryAt(image.index) : nullptr;
  if (!entry) return;
  const bool isX = field == px_;
  const int value = field->Value();
  if (value == (isX ? entry->PX : entry->PY)) return;
  const int px = isX ? value : entry->PX;
  const int py = isX ? entry->PY : value;
  const QScopedValueRollback storing(storing_, true);  // also when the edit throws
  LibraryDocument& document = *image.document;
  document.edit(std::make_unique<ChangeOffsetsCommand>(document, image.index, px, py));
}

void OffsetEditor::nudge(int dx, int dy, bool yFirst) {
  if (yFirst && dy != 0) AddTo(py_, dy);
  if (dx != 0) AddTo(px_, dx);
  if (!yFirst && dy != 0) AddTo(py_, dy);
}

// Arrows move the edited image by one pixel (15 with Ctrl); the block keys move it
// diagonally like the keypad's 7, 1, 9 and 3. These keys never reach the focused control.
bool OffsetEditor::nudgeByKey(int key, Qt::KeyboardModifiers modifiers) {
  const int step = (modifiers & Qt::ControlModifier) ? 15 : 1;
  switch (key) {
    case Qt::Key_Left: nudge(-step, 0, false); break;
    case Qt::Key_Up: nudge(0, -step, false); break;
    case Qt::Key_Right: nudge(step, 0, false); break;
    case Qt::Key_Down: nudge(0, step, false); break;
    case Qt::Key_Home: nudge(-step, -step, true); break;
    case Qt::Key_End: nudge(-step, step, true); break;
    case Qt::Key_PageUp: nudge(step, -step, true); break;
    case Qt::Key_PageDown: nudge(step, step, true); break;
    default: return false;
  }
  return true;
}

void OffsetEditor::undo() {
  if (LibraryDocument* document = imageInSlot_(editedSlot()).document) document->undo();
}

void OffsetEditor::redo() {
  if (LibraryDocument* document = imageInSlot_(editedSlot()).document) document->redo();
}

}  // namespace zil::ui
