// A window's shortcuts run from every control of the window, the spin fields
// included, even where the text box would take the key as an editing key.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "ui/support/window_test_support.h"
#include "ui/widgets/image_grid.h"
#include "ui/widgets/spin_field.h"

namespace zil::ui::test {
namespace {

// Puts the focus into `field` of its active window and presses `keys` there.
void PressIn(QWidget* field, QKeyCombination keys) {
  QWidget* window = field->window();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  field->setFocus();
  ASSERT_TRUE(field->hasFocus());
  QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
}

class ShortcutPriority : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window = OpenNew();
    FillLibrary(*window, 6);
  }
  LibraryWindow* window = nullptr;
};

TEST_F(ShortcutPriority, CutFromEverySpinFieldCutsImagesNotText) {
  for (const char* name : {"SpinTransparent", "SpinWidth", "SpinHeight"}) {
    SpinField* field = Find<SpinField>(window, name);
    SCOPED_TRACE(field->objectName().toStdString());
    const QString text = field->Text();
    const int count = window->document().count();
    window->selectIndex(0);
    field->selectAll();  // what the text box would cut
    PressIn(field, Qt::CTRL | Qt::Key_X);
    EXPECT_EQ(window->document().count(), count - 1);
    EXPECT_EQ(main->clipboard().entries().size(), 1u);
    EXPECT_EQ(field->Text(), text);
  }
  EXPECT_EQ(Find<SpinField>(window, "SpinTransparent")->Value(), 252);
}

TEST_F(ShortcutPriority, CopyPasteAndLoadPaletteRunFromTheTransparentField) {
  SpinField* field = Find<SpinField>(window, "SpinTransparent");
  window->selectIndex(2);
  PressIn(field, Qt::CTRL | Qt::Key_C);
  EXPECT_EQ(main->clipboard().entries().size(), 1u);
  EXPECT_EQ(window->document().count(), 6);

  PressIn(field, Qt::CTRL | Qt::Key_V);
  EXPECT_EQ(window->document().count(), 7);

  PressIn(field, Qt::CTRL | Qt::Key_A);
  ASSERT_FALSE(dialogs.FileRequests.empty());
  EXPECT_EQ(dialogs.FileRequests.back().InitialName, "*.pal");
  EXPECT_EQ(field->Text(), "252");
}

// Keys that no action of the window uses still edit the text.
TEST(SpinFieldShortcuts, EditingKeysStillEditWhereNoActionUsesThem) {
  QWidget window;
  auto* field = new SpinField(&window);
  field->SetText(QStringLiteral("252"));
  window.show();
  field->selectAll();
  PressIn(field, Qt::CTRL | Qt::Key_X);
  EXPECT_EQ(field->Text(), "");
}

// The main window's own shortcuts (its buttons' Alt keys) win over its spin fields too.
TEST_F(ShortcutPriority, MainWindowButtonKeysRunFromItsSpinFields) {
  main->show();
  LibraryWindow* next = main->firstFreeWindow();
  ASSERT_NE(next, nullptr);
  PressIn(Find<SpinField>(main.get(), "SpinPX"), Qt::ALT | Qt::Key_N);
  EXPECT_TRUE(QTest::qWaitFor([next] { return next->isVisible(); }));  // the button clicks after a moment
}

// Undo and redo step through the edited library from every field of the main window,
// the frame count's text box included, whose own undo would otherwise take the keys.
TEST_F(ShortcutPriority, MainWindowUndoAndRedoRunFromEveryField) {
  main->show();
  auto* frameCount = Find<QLineEdit>(main.get(), "EdtFrmCount");
  SpinField* px = Find<SpinField>(main.get(), "SpinPX");
  for (QWidget* field : std::initializer_list<QWidget*>{frameCount, px, Find<SpinField>(main.get(), "SpinV")}) {
    SCOPED_TRACE(field->objectName().toStdString());
    window->selectIndex(2);
    ASSERT_EQ(px->Value(), 2);
    px->SetValue(9);
    ASSERT_EQ(window->document().library().At(2).PX, 9);
    frameCount->setText(QStringLiteral("8"));
    frameCount->selectAll();
    frameCount->insert(QStringLiteral("9"));  // a change the text box could undo

    PressIn(field, Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(window->document().library().At(2).PX, 2);
    PressIn(field, Qt::CTRL | Qt::Key_Y);
    EXPECT_EQ(window->document().library().At(2).PX, 9);
    PressIn(field, Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(window->document().library().At(2).PX, 2);
    EXPECT_EQ(frameCount->text(), "9");
  }
}

}  // namespace
}  // namespace zil::ui::test
