// Every image's offsets out to a text and back through the grid's context menu: the
// import is one step that undoes whole, and a refused text changes nothing.
#include <QAction>
#include <QFile>

#include "ui/support/window_test_support.h"

namespace zil::ui::test {
namespace {

using Pairs = PxPyList;

// Four images with offsets (i, -i), as if loaded from a file: saved.
class OffsetsText : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window = OpenNew();
    FillLibrary(*window, 4);
  }
  void Trigger(const char* name) { Find<QAction>(window, name)->trigger(); }

  LibraryWindow* window = nullptr;
  TempDir dir;
};

// Exported, then imported after the offsets changed: one step brings them all back, and
// undoing it restores every image.
TEST_F(OffsetsText, AnImportIsOneStepThatUndoesWhole) {
  dialogs.SaveAnswers = {dir.File("walk.txt")};
  Trigger("actExportOffsets");
  EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("\n").toStdString();
  QFile exported(dir.File("walk.txt"));
  ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
  EXPECT_EQ(exported.readAll(), "# offsets of a new library: INDEX PX PY\n0 0 0\n1 1 -1\n2 2 -2\n3 3 -3\n");
  EXPECT_EQ(window->document().history().count(), 0);  // an export is no edit

  LibraryDocument& document = window->document();
  document.setOffsetsRange(0, std::vector<OffsetPair>(4, OffsetPair{9, 9}));
  document.setSaved(true);
  const Pairs changed = OffsetsIn(document);
  const QString some = dir.Write("some.txt", "# by hand\n3 -7 8\n1 5 6\n");
  for (const QString& file : {dir.File("walk.txt"), some}) {
    dialogs.OpenAnswers = {QStringList{file}};
    Trigger("actImportOffsets");
  }
  EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("\n").toStdString();
  EXPECT_EQ(OffsetsIn(document), (Pairs{{0, 0}, {5, 6}, {2, -2}, {-7, 8}}));
  EXPECT_EQ(document.history().count(), 2);
  EXPECT_EQ(document.history().undoText(), "Import offsets");
  EXPECT_FALSE(document.isSaved());
  document.undo();
  EXPECT_EQ(OffsetsIn(document), (Pairs{{0, 0}, {1, -1}, {2, -2}, {3, -3}}));
  document.undo();
  EXPECT_EQ(OffsetsIn(document), changed);
  EXPECT_TRUE(document.isSaved());
}

// A bad line refuses the whole text with the line named: no offset and no step.
TEST_F(OffsetsText, ARefusedTextChangesNothing) {
  const QString bad = dir.Write("bad.txt", "0 5 5\n1 5 5\n2 70000 0\n");
  dialogs.OpenAnswers = {QStringList{bad}};
  Trigger("actImportOffsets");
  ASSERT_EQ(dialogs.Errors.size(), 1);
  EXPECT_TRUE(dialogs.Errors[0].contains(bad + ": line 3: PX 70000 is outside -32768..32767"))
      << dialogs.Errors[0].toStdString();
  EXPECT_EQ(OffsetsIn(window->document()), (Pairs{{0, 0}, {1, -1}, {2, -2}, {3, -3}}));
  EXPECT_EQ(window->document().history().count(), 0);
  EXPECT_TRUE(window->document().isSaved());
}

}  // namespace
}  // namespace zil::ui::test
