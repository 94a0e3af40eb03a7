// The stage as an artist uses it: dragging the edited image, Escape, the zoom about the
// cursor, fit, picking a layer with Alt, the nudge keys, the pixels of a layered frame,
// and how it opens (Ctrl+T) and what it keeps.
#include "ui/stage/stage_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSettings>
#include <QTimer>
#include <QWheelEvent>

#include "ui/main_window/offset_editor.h"
#include "ui/preview/preview_widget.h"
#include "ui/stage/stage_view.h"
#include "ui/support/window_test_support.h"
#include "ui/widgets/spin_field.h"

namespace zil::ui::test {
namespace {

class StageTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Each test opens the stage as the first time: nothing kept from another test.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ziledit"), QStringLiteral("ziledit"))
        .remove(QStringLiteral("Stage"));
  }

  StageView& OpenStage() {
    main->openStage();
    return main->stage()->view();
  }

  static void SendMouse(StageView& view, QEvent::Type type, QPoint at, Qt::MouseButton button,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), view.mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
    QCoreApplication::sendEvent(&view, &event);
  }
  // A left drag from `from` by `by` view pixels, in four moves.
  static void Drag(StageView& view, QPoint from, QPoint by, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    SendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
    for (int step = 1; step <= 4; ++step)
      SendMouse(view, QEvent::MouseMove, from + by * step / 4, Qt::LeftButton, modifiers);
  }
  static void Key(StageView& view, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&view, &event);
  }
  static void Wheel(StageView& view, QPoint at, int notches) {
    QWheelEvent event(QPointF(at), view.mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view, &event);
  }
  int Field(const char* name) { return Find<SpinField>(main.get(), name)->Value(); }
};

struct DragCase {
  int zoom;
  QPoint by;  // view pixels
  Qt::KeyboardModifiers modifiers;
  QPoint moved;  // image pixels
};

TEST_F(StageTest, DragMovesTheEditedImageByWholeImagePixelsInOneUndoStep) {
  const std::vector<DragCase> cases = {
      {1, {7, -5}, Qt::NoModifier, {7, -5}},      {3, {-12, 30}, Qt::NoModifier, {-4, 10}},
      {8, {64, 16}, Qt::NoModifier, {8, 2}},      {32, {-96, -64}, Qt::NoModifier, {-3, -2}},
      {2, {30, 10}, Qt::ShiftModifier, {15, 0}},  // Shift: the axis it went farther along
      {2, {-4, -12}, Qt::ShiftModifier, {0, -6}},
  };
  LibraryDocument& document = OpenNewWithThreeImages()->document();  // image 0 at (3, -2)
  StageView& view = OpenStage();
  for (const DragCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", drag " << c.by.x() << ", " << c.by.y());
    view.zoomAbout(QPoint(0, 0), c.zoom);
    const int done = document.history().index();
    const QPoint from = view.viewport().origin() + QPoint(5, 5) * c.zoom + QPoint(1, 1);
    Drag(view, from, c.by, c.modifiers);
    // The fields and the image follow during the drag.
    EXPECT_EQ(QPoint(Field("SpinPX"), Field("SpinPY")), QPoint(3, -2) + c.moved);
    SendMouse(view, QEvent::MouseButtonRelease, from + c.by, Qt::LeftButton);
    EXPECT_EQ(QPoint(document.entryAt(0)->PX, document.entryAt(0)->PY), QPoint(3, -2) + c.moved);
    EXPECT_EQ(document.history().index(), done + 1);
    EXPECT_EQ(document.history().undoText(), QStringLiteral("Move image"));
    document.undo();
    EXPECT_EQ(QPoint(Field("SpinPX"), Field("SpinPY")), QPoint(3, -2));
  }
}

TEST_F(StageTest, TwoDragsAreTwoStepsAndNoneMergesWithTypedOffsets) {
  LibraryDocument& document = OpenNewWithThreeImages()->document();
  StageView& view = OpenStage();
  view.zoomAbout(QPoint(0, 0), 4);
  Find<SpinField>(main.get(), "SpinPX")->SetValue(5);  // a typed offset: a step of its own
  const QPoint from = view.viewport().origin() + QPoint(9, 9);
  for (int drag = 0; drag < 2; ++drag) {
    Drag(view, from, QPoint(8, 4));
    SendMouse(view, QEvent::MouseButtonRelease, from + QPoint(8, 4), Qt::LeftButton);
  }
  EXPECT_EQ(QPoint(document.entryAt(0)->PX, document.entryAt(0)->PY), QPoint(9, 0));
  document.undo();
  EXPECT_EQ(QPoint(document.entryAt(0)->PX, document.entryAt(0)->PY), QPoint(7, -1));
  document.undo();
  EXPECT_EQ(QPoint(document.entryAt(0)->PX, document.entryAt(0)->PY), QPoint(5, -2));
  document.undo();
  EXPECT_EQ(QPoint(document.entryAt(0)->PX, document.entryAt(0)->PY), QPoint(3, -2));
}

TEST_F(StageTest, EscapeDuringADragPutsTheImageBackAndLeavesNoStep) {
  LibraryDocument& document = OpenNewWithThreeImages()->document();
  StageView& view = OpenStage();
  view.zoomAbout(QPoint(0, 0), 2);
  const int steps = document.history().count();
  const QPoint from = view.viewport().origin() + QPoint(3, 3);
  Drag(view, from, QPoint(40, -20));
  ASSERT_EQ(Field("SpinPX"), 23);
  Key(view, Qt::Key_Escape);
  EXPECT_EQ(QPoint(document.entryAt(0)->PX, document.entryAt(0)->PY), QPoint(3, -2));
  EXPECT_EQ(QPoint(Field("SpinPX"), Field("SpinPY")), QPoint(3, -2));
  // The rest of the press moves nothing.
  SendMouse(view, QEvent::MouseMove, from + QPoint(60, 60), Qt::LeftButton);
  SendMouse(view, QEvent::MouseButtonRelease, from + QPoint(60, 60), Qt::LeftButton);
  EXPECT_EQ(QPoint(document.entryAt(0)->PX, document.entryAt(0)->PY), QPoint(3, -2));
  EXPECT_EQ(document.history().count(), steps);
  EXPECT_TRUE(document.isSaved());
}

// A drag holds its image only while nothing else changes the document: a library loaded
// into the window meanwhile (a queued open taking its turn) is left as it was loaded,
// by the moves and by Escape.
TEST_F(StageTest, ADragLetsGoOfALibraryReplacedUnderIt) {
  LibraryDocument& document = OpenNewWithThreeImages()->document();  // image 0 at (3, -2)
  StageView& view = OpenStage();
  view.zoomAbout(QPoint(0, 0), 2);
  const QPoint from = view.viewport().origin() + QPoint(3, 3);
  Drag(view, from, QPoint(20, 10));
  ASSERT_EQ(QPoint(document.entryAt(0)->PX, document.entryAt(0)->PY), QPoint(13, 3));
  ImageLibrary loaded = document.library();
  loaded.At(0).PX = 40;
  loaded.At(0).PY = 50;
  {
    LibraryDocument::EditLock job(document);
    SendMouse(view, QEvent::MouseMove, from + QPoint(30, 30), Qt::LeftButton);  // the job's: refused
    EXPECT_EQ(QPoint(document.entryAt(0)->PX, document.entryAt(0)->PY), QPoint(13, 3));
    job.letThrough([&] { document.takeLoaded(std::move(loaded), QStringLiteral("loaded.zil"), std::nullopt); });
  }
  SendMouse(view, QEvent::MouseMove, from + QPoint(40, 40), Qt::LeftButton);
  Key(view, Qt::Key_Escape);
  SendMouse(view, QEvent::MouseButtonRelease, from + QPoint(40, 40), Qt::LeftButton);
  EXPECT_EQ(QPoint(document.entryAt(0)->PX, document.entryAt(0)->PY), QPoint(40, 50));
  EXPECT_EQ(document.history().count(), 0);
  EXPECT_FALSE(view.isDragging());
}

// A release the stage never saw (a message box came up meanwhile and took it) ends the
// drag or the panning: the mouse moving over the stage with no button held moves nothing.
TEST_F(StageTest, AMoveWithNoButtonHeldEndsTheDragOrThePanning) {
  LibraryDocument& document = OpenNewWithThreeImages()->document();  // image 0 at (3, -2)
  StageView& view = OpenStage();
  view.zoomAbout(QPoint(0, 0), 1);
  const QPoint from = view.viewport().origin() + QPoint(3, 3);
  Drag(view, from, QPoint(10, 10));
  QMouseEvent hover(QEvent::MouseMove, QPointF(from + QPoint(50, 50)), view.mapToGlobal(QPointF(from + QPoint(50, 50))),
                    Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&view, &hover);
  EXPECT_FALSE(view.isDragging());
  EXPECT_EQ(QPoint(document.entryAt(0)->PX, document.entryAt(0)->PY), QPoint(13, 8));
  EXPECT_EQ(document.history().count(), 1);

  SendMouse(view, QEvent::MouseButtonPress, from, Qt::MiddleButton);
  SendMouse(view, QEvent::MouseMove, from + QPoint(5, 5), Qt::MiddleButton);
  const QPoint origin = view.viewport().origin();
  QCoreApplication::sendEvent(&view, &hover);
  EXPECT_EQ(view.viewport().origin(), origin);
}

TEST_F(StageTest, WheelZoomKeepsTheImagePixelUnderTheCursor) {
  OpenNewWithThreeImages();
  StageView& view = OpenStage();
  view.zoomAbout(QPoint(0, 0), 1);
  const std::vector<int> expectedZooms = {2, 3, 4, 6, 8, 12, 16, 24, 32, 32};
  const QPoint cursors[] = {QPoint(101, 77), QPoint(3, 250), QPoint(333, 41)};
  for (const QPoint& cursor : cursors) {
    view.zoomAbout(cursor, 1);
    const QPoint pixel = view.viewport().imagePixelAt(cursor);
    for (int zoom : expectedZooms) {
      Wheel(view, cursor, 1);
      EXPECT_EQ(view.zoom(), zoom);
      EXPECT_EQ(view.viewport().imagePixelAt(cursor), pixel) << "zoom " << zoom;
    }
    Wheel(view, cursor, -3);
    EXPECT_EQ(view.zoom(), 12);
    EXPECT_EQ(view.viewport().imagePixelAt(cursor), pixel);
  }
  Key(view, Qt::Key_Minus);
  EXPECT_EQ(view.zoom(), 8);
  Key(view, Qt::Key_Plus);
  EXPECT_EQ(view.zoom(), 12);
}

TEST_F(StageTest, PansByTheMiddleButtonOrSpaceAndDragAndKeepsTheOriginOnResize) {
  LibraryDocument& document = OpenNewWithThreeImages()->document();
  StageView& view = OpenStage();
  const QPoint origin = view.viewport().origin();
  SendMouse(view, QEvent::MouseButtonPress, QPoint(50, 50), Qt::MiddleButton);
  SendMouse(view, QEvent::MouseMove, QPoint(80, 40), Qt::MiddleButton);
  SendMouse(view, QEvent::MouseButtonRelease, QPoint(80, 40), Qt::MiddleButton);
  EXPECT_EQ(view.viewport().origin(), origin + QPoint(30, -10));
  Key(view, Qt::Key_Space);
  Drag(view, QPoint(100, 100), QPoint(-40, 20));
  SendMouse(view, QEvent::MouseButtonRelease, QPoint(60, 120), Qt::LeftButton);
  QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
  QCoreApplication::sendEvent(&view, &spaceUp);
  EXPECT_EQ(view.viewport().origin(), origin + QPoint(-10, 10));
  EXPECT_EQ(QPoint(document.entryAt(0)->PX, document.entryAt(0)->PY), QPoint(3, -2));  // panning moves no image
  const QSize before = view.size();
  main->stage()->resize(main->stage()->size() + QSize(200, 100));
  QCoreApplication::processEvents();
  EXPECT_EQ(view.size(), before + QSize(200, 100));
  EXPECT_EQ(view.viewport().origin(), origin + QPoint(-10, 10));
}

TEST_F(StageTest, FitShowsEveryLayerWholeAtTheLargestZoomAndTheStageOpensFitted) {
  LibraryWindow* a = OpenNew();
  a->document().appendEntries(Entries(SolidEntry(20, 10, 1, -30, 5)));
  LibraryWindow* b = OpenNew();
  b->document().appendEntries(Entries(SolidEntry(8, 8, 1, 10, -12)));
  StageView& view = OpenStage();
  const QRect box(-30, -12, 48, 27);  // both images (the origin lies inside)
  const auto fits = [&](int zoom) {
    return box.width() * zoom <= view.width() - 32 && box.height() * zoom <= view.height() - 32;  // margin 16
  };
  const auto checkFitted = [&] {
    EXPECT_TRUE(fits(view.zoom()));
    EXPECT_FALSE(fits(view.zoom() + 1));
    EXPECT_TRUE(view.rect().contains(view.viewport().viewRectOf(box)));
  };
  checkFitted();  // what it opened with
  view.zoomAbout(QPoint(0, 0), 1);
  view.fitImages();
  checkFitted();
}

// An image far from the origin cannot be shown whole with the origin: fit shows the image.
TEST_F(StageTest, FitShowsImagesFarFromTheOriginWithoutTheOrigin) {
  LibraryWindow* window = OpenNew();
  window->document().appendEntries(Entries(SolidEntry(40, 30, 1, 3000, -2500)));
  StageView& view = OpenStage();
  const QRect box(3000, -2500, 40, 30);
  for (int attempt = 0; attempt < 2; ++attempt) {  // as it opens, then by Fit
    EXPECT_TRUE(view.rect().contains(view.viewport().viewRectOf(box)));
    const int larger = view.zoom() + 1;  // shows less than the whole image (margin 16)
    EXPECT_TRUE(box.width() * larger > view.width() - 32 || box.height() * larger > view.height() - 32);
    view.zoomAbout(QPoint(0, 0), 1);
    view.fitImages();
  }
}

TEST_F(StageTest, TheZoomIsKeptForTheNextRun) {
  OpenNewWithThreeImages();
  OpenStage().zoomAbout(QPoint(0, 0), 12);
  main->stage()->close();
  main.reset();
  main = std::make_unique<MainWindow>();
  OpenNewWithThreeImages();
  EXPECT_EQ(OpenStage().zoom(), 12);
}

TEST_F(StageTest, AltClickMakesTheLayerThereTheEditedOne) {
  PaletteBytes colors = test_support::PatternPalette();
  colors[0] = colors[1] = colors[2] = 0;  // index 0 black, the others not
  LibraryWindow* top = OpenNew();
  top->document().replacePalette(colors);
  top->document().appendEntries(Entries(EntryFromRows({{1, 1, 0, 0}}, 0, 0)));
  LibraryWindow* under = OpenNew();
  under->document().replacePalette(colors);
  under->document().appendEntries(Entries(SolidEntry(4, 1, 1, 2, 0)));
  main->offsets().setEditedSlot(0);
  StageView& view = OpenStage();
  view.zoomAbout(QPoint(0, 0), 4);
  const auto altClick = [&](int x) {
    const QPoint at = view.viewport().viewPointOf(QPoint(x, 0)) + QPoint(2, 2);
    SendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::AltModifier);
    SendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::AltModifier);
  };
  altClick(3);  // slot 0 is transparent there: slot 1 shows
  EXPECT_EQ(Field("SpinFIndex"), 1);
  altClick(9);  // nothing there
  EXPECT_EQ(Field("SpinFIndex"), 1);
  altClick(1);
  EXPECT_EQ(Field("SpinFIndex"), 0);
  // Picking moves nothing.
  EXPECT_EQ(top->document().history().count(), 0);
  EXPECT_EQ(under->document().history().count(), 0);
}

TEST_F(StageTest, ArrowKeysNudgeAsTheMainWindowsKeysDo) {
  LibraryDocument& document = OpenNewWithThreeImages()->document();
  StageView& view = OpenStage();
  Key(view, Qt::Key_Right);
  Key(view, Qt::Key_Down, Qt::ControlModifier);
  Key(view, Qt::Key_Home);
  EXPECT_EQ(QPoint(document.entryAt(0)->PX, document.entryAt(0)->PY), QPoint(3, 12));
}

// Slot 0 (on top): red, with index 0 and another black index transparent; slot 1 under
// it, green. The preview's blue around them.
TEST_F(StageTest, DrawsTheLayeredFrameAsThePreviewDoes) {
  PaletteBytes topColors{};
  topColors[4 * 1 + 2] = 255;  // index 1 red; 0 and 2 black
  PaletteBytes underColors{};
  underColors[4 * 1 + 1] = 255;  // index 1 green
  LibraryWindow* top = OpenNew();
  top->document().replacePalette(topColors);
  top->document().appendEntries(Entries(EntryFromRows({{1, 1, 0, 2}, {1, 1, 1, 1}}, 0, 0)));
  LibraryWindow* under = OpenNew();
  under->document().replacePalette(underColors);
  under->document().appendEntries(Entries(SolidEntry(4, 4, 1, 2, -1)));
  StageView& view = OpenStage();
  view.zoomAbout(QPoint(0, 0), 4);
  const QImage frame = view.grab().toImage();
  const auto at = [&](int x, int y) {
    return QColor(frame.pixel(view.viewport().viewPointOf(QPoint(x, y)) + QPoint(2, 2))).rgb();
  };
  const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
  EXPECT_EQ(at(0, 0), red);
  EXPECT_EQ(at(2, 0), green);  // index 0 of the top image
  EXPECT_EQ(at(3, 0), green);  // index 2, black too
  EXPECT_EQ(at(2, 1), red);    // the top image over the one under it
  EXPECT_EQ(at(4, 1), green);
  EXPECT_EQ(at(5, 2), green);
  EXPECT_EQ(at(6, 2), blue);
  EXPECT_EQ(at(0, -1), blue);
  EXPECT_EQ(at(-3, -3), blue);
}

TEST_F(StageTest, CtrlTOpensTheStageFromEveryWindowAndItHasNoTimer) {
  LibraryWindow* window = OpenNew();
  EXPECT_EQ(main->stage(), nullptr);
  Find<QAction>(window, "actStage")->trigger();
  ASSERT_NE(main->stage(), nullptr);
  EXPECT_TRUE(main->stage()->isVisible());
  main->stage()->hide();
  Find<QAction>(main.get(), "actStage")->trigger();
  EXPECT_TRUE(main->stage()->isVisible());
  EXPECT_TRUE(Find<PreviewWidget>(main.get(), "DXDraw")->actions().contains(Find<QAction>(main.get(), "actStage")));
  // It draws when the preview's frame changes; idle, nothing wakes it.
  EXPECT_TRUE(main->stage()->findChildren<QTimer*>().isEmpty());
}

}  // namespace
}  // namespace zil::ui::test
