// The offset editor on its own: two documents stand for the windows of slots 0 and 1,
// with the PX, PY and Edit fields and no window around them.
#include "ui/main_window/offset_editor.h"

#include <gtest/gtest.h>

#include "support/library_builders.h"
#include "ui/document/library_document.h"
#include "ui/widgets/spin_field.h"

namespace zil::ui::test {
namespace {

using zil::test_support::SolidEntry;

class OffsetEditorTest : public ::testing::Test {
 protected:
  OffsetEditorTest() {
    slot.SetRange(-1, 7);
    slot.SetValue(-1);
    documents[0].appendEntries({SolidEntry(2, 2, 1, 5, -3)});
    documents[1].appendEntries({SolidEntry(2, 2, 1, 0, 0), SolidEntry(2, 2, 1, 20, 30)});
    for (LibraryDocument& document : documents) document.setSaved(true);
  }
  int PX(int document) const { return documents[document].library().At(current[document]).PX; }
  int PY(int document) const { return documents[document].library().At(current[document]).PY; }

  SpinField px, py, slot;
  LibraryDocument documents[2];
  int current[2] = {0, 1};  // each window's current image
  OffsetEditor editor{&px, &py, &slot, [this](int s) -> OffsetEditor::EditedImage {
                        if (s < 0 || s > 1) return {};
                        return {&documents[s], current[s]};
                      }};
};

TEST_F(OffsetEditorTest, TheSelectorChoosesWhichDocumentTheFieldsShowAndWrite) {
  editor.selectAtLeastSlotZero();
  EXPECT_EQ(editor.editedSlot(), 0);
  EXPECT_EQ(px.Value(), 5);
  EXPECT_EQ(py.Value(), -3);
  editor.setEditedSlot(1);
  EXPECT_EQ(px.Value(), 20);
  EXPECT_EQ(py.Value(), 30);
  EXPECT_TRUE(documents[1].isSaved());  // showing writes nothing

  px.SetText("25");
  EXPECT_EQ(PX(1), 25);
  EXPECT_EQ(PY(1), 30);
  EXPECT_FALSE(documents[1].isSaved());
  EXPECT_TRUE(documents[0].isSaved());

  // Another slot's change leaves the fields alone; the edited slot's shows its image.
  editor.showSlot(0);
  EXPECT_EQ(px.Value(), 25);
  current[1] = 0;
  editor.followChange(1);
  EXPECT_EQ(px.Value(), 0);
}

TEST_F(OffsetEditorTest, NudgesUndoAndRedoActOnTheEditedSlotOnly) {
  editor.setEditedSlot(0);
  EXPECT_TRUE(editor.nudgeByKey(Qt::Key_PageDown, Qt::ControlModifier));
  EXPECT_EQ(PX(0), 20);
  EXPECT_EQ(PY(0), 12);
  editor.setEditedSlot(1);
  EXPECT_TRUE(editor.nudgeByKey(Qt::Key_Left, Qt::NoModifier));
  EXPECT_EQ(PX(1), 19);

  editor.undo();
  EXPECT_EQ(PX(1), 20);
  EXPECT_EQ(PX(0), 20);  // slot 0 keeps its nudge
  editor.setEditedSlot(0);
  editor.undo();  // the block key's two field writes are one step
  EXPECT_EQ(PX(0), 5);
  EXPECT_EQ(PY(0), -3);
  editor.redo();
  EXPECT_EQ(PX(0), 20);
  EXPECT_EQ(PY(0), 12);

  // Without an edited image the keys are still taken and change nothing.
  editor.setEditedSlot(-1);
  EXPECT_TRUE(editor.nudgeByKey(Qt::Key_Up, Qt::NoModifier));
  EXPECT_FALSE(editor.nudgeByKey(Qt::Key_A, Qt::NoModifier));
  EXPECT_EQ(PY(0), 12);
  EXPECT_EQ(PY(1), 30);
}

}  // namespace
}  // namespace zil::ui::test
