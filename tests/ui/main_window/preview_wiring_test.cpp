// The preview inside the main window: frames drawn through the frame timer's handler,
// the animation, the Start/Stop button, the zoom and the background colour.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "ui/preview/frame_timer.h"
#include "ui/preview/preview_driver.h"
#include "ui/preview/preview_widget.h"
#include "ui/support/window_test_support.h"
#include "ui/widgets/spin_field.h"

namespace zil::ui::test {
namespace {

class PreviewWiring : public WindowTest {
 protected:
  // A press on the Start/Stop button; an error it raises ends in the error box.
  void PressStart() { Find<QPushButton>(main.get(), "BtnAniStart")->click(); }

  // The image index each open window shows (its PX, see FillLibrary).
  std::vector<int> Shown(std::initializer_list<LibraryWindow*> windows) {
    std::vector<int> shown;
    for (LibraryWindow* window : windows) shown.push_back(window->currentEntry() ? window->currentEntry()->PX : -1);
    return shown;
  }
};

TEST_F(PreviewWiring, AnimationStepsEveryOpenWindowInItsOwnRange) {
  LibraryWindow* a = OpenNew();
  LibraryWindow* b = OpenNew();
  FillLibrary(*a, 20);
  FillLibrary(*b, 20);
  Find<QLineEdit>(main.get(), "EdtFrmCount")->setText("3");
  a->selectIndex(2);
  PressGrid(a);  // range 2..4
  b->selectIndex(5);
  PressGrid(b);  // range 5..7
  Find<SpinField>(main.get(), "SpinV")->SetValue(10);
  Find<PreviewWidget>(main.get(), "DXDraw")->initialize();

  // Not animating: frames are drawn as often as the screen allows and nothing moves.
  main->preview().drawFrame();
  EXPECT_EQ(Shown({a, b}), (std::vector<int>{2, 5}));
  EXPECT_EQ(Find<FrameTimer>(main.get(), "DirectTimer")->interval(), 1);

  PressStart();
  ASSERT_TRUE(main->isAnimating());
  const std::vector<std::vector<int>> expected = {{3, 6}, {4, 7}, {2, 5}, {3, 6}};
  for (const auto& step : expected) {
    main->preview().drawFrame();
    EXPECT_EQ(Shown({a, b}), step);
    EXPECT_EQ(Find<FrameTimer>(main.get(), "DirectTimer")->interval(), 100);
  }

  // Velocity 0 has no period: the frame holds until the velocity is raised.
  Find<SpinField>(main.get(), "SpinV")->SetValue(0);
  for (int i = 0; i < 3; ++i) main->preview().drawFrame();
  EXPECT_EQ(Shown({a, b}), (std::vector<int>{3, 6}));
  EXPECT_EQ(Find<FrameTimer>(main.get(), "DirectTimer")->interval(), 1);
  Find<SpinField>(main.get(), "SpinV")->SetValue(3);
  main->preview().drawFrame();
  EXPECT_EQ(Shown({a, b}), (std::vector<int>{4, 7}));
  EXPECT_EQ(Find<FrameTimer>(main.get(), "DirectTimer")->interval(), 333);

  // A zoom outside 1..3 (typed, not yet corrected) draws nothing and holds the frame.
  Find<SpinField>(main.get(), "SpinZoom")->SetText("4");
  main->preview().drawFrame();
  EXPECT_EQ(Shown({a, b}), (std::vector<int>{4, 7}));
  Find<SpinField>(main.get(), "SpinZoom")->SetText("1");

  PressStart();
  EXPECT_FALSE(main->isAnimating());
  main->preview().drawFrame();
  EXPECT_EQ(Shown({a, b}), (std::vector<int>{4, 7}));
  EXPECT_EQ(Find<FrameTimer>(main.get(), "DirectTimer")->interval(), 1);
  EXPECT_TRUE(dialogs.Errors.isEmpty());
}

TEST_F(PreviewWiring, StartAndStopCaptionsAndErrors) {
  // No open window: the error, and nothing changes.
  PressStart();
  EXPECT_EQ(dialogs.Errors, QStringList{"현재 열린 창이 없습니다."});
  EXPECT_FALSE(main->isAnimating());
  EXPECT_EQ(Find<QPushButton>(main.get(), "BtnAniStart")->text(), "&Start");

  OpenNew();
  dialogs.Errors.clear();
  Find<QLineEdit>(main.get(), "EdtFrmCount")->setText("");
  PressStart();
  EXPECT_EQ(dialogs.Errors, QStringList{"Frame Count를 입력하시요."});
  EXPECT_FALSE(main->isAnimating());
  EXPECT_EQ(Find<QPushButton>(main.get(), "BtnAniStart")->text(), "&Start");

  dialogs.Errors.clear();
  Find<QLineEdit>(main.get(), "EdtFrmCount")->setText("8");
  PressStart();
  EXPECT_TRUE(main->isAnimating());
  EXPECT_EQ(Find<QPushButton>(main.get(), "BtnAniStart")->text(), "&Stop");
  // Stopping needs no frame count.
  Find<QLineEdit>(main.get(), "EdtFrmCount")->setText("");
  PressStart();
  EXPECT_FALSE(main->isAnimating());
  EXPECT_EQ(Find<QPushButton>(main.get(), "BtnAniStart")->text(), "&Start");
  EXPECT_TRUE(dialogs.Errors.isEmpty());

  // A count that is not an integer is reported after the animation has started.
  Find<QLineEdit>(main.get(), "EdtFrmCount")->setText("x");
  PressStart();
  EXPECT_EQ(dialogs.Errors, QStringList{"'x' is not a valid integer value."});
  EXPECT_TRUE(main->isAnimating());
  EXPECT_EQ(Find<QPushButton>(main.get(), "BtnAniStart")->text(), "&Stop");
}

TEST_F(PreviewWiring, ZoomGrowsTheWindowByOnePreviewPerStep) {
  main->show();
  ASSERT_TRUE(Find<PreviewWidget>(main.get(), "DXDraw")->canDraw());
  const struct {
    int zoom;
    QSize window;
    QSize preview;
  } cases[] = {
      {2, {476, 463}, {384, 382}},
      {3, {668, 654}, {576, 573}},
      {1, {284, 272}, {192, 191}},
  };
  for (const auto& c : cases) {
    Find<SpinField>(main.get(), "SpinZoom")->SetValue(c.zoom);
    EXPECT_EQ(main->size(), c.window) << c.zoom;
    EXPECT_EQ(Find<PreviewWidget>(main.get(), "DXDraw")->geometry(), QRect(QPoint(0, 81), c.preview)) << c.zoom;
    EXPECT_EQ(Find<QFrame>(main.get(), "Panel4")->geometry(), QRect(c.preview.width(), 81, 92, c.preview.height()))
        << c.zoom;
    EXPECT_EQ(Find<QFrame>(main.get(), "Panel2")->width(), c.window.width()) << c.zoom;
    // The back buffer follows the control.
    EXPECT_EQ(QSize(Find<PreviewWidget>(main.get(), "DXDraw")->surface().width(),
                    Find<PreviewWidget>(main.get(), "DXDraw")->surface().height()),
              c.preview)
        << c.zoom;
  }
}

// A palette whose index 1 is red (and index 0 black).
PaletteBytes RedAtOne() {
  PaletteBytes palette{};
  palette[1 * 4 + 2] = 255;
  return palette;
}

// A 4 x 2 image: red with one black pixel, drawn through the window's own slots.
TEST_F(PreviewWiring, FrameShowsTheCurrentImageAtItsOffsets) {
  LibraryWindow* window = OpenNew();
  window->document().replacePalette(RedAtOne());
  ImageEntry entry = SolidEntry(4, 2, 1, -70, -90);
  PixelBuilder pixels(entry.Pixels);
  pixels[1 * 4 + 1] = 0;  // top row (stored last), second pixel: black
  entry.Pixels = std::move(pixels).Freeze();
  window->document().appendEntries(Entries(entry));
  window->document().appendEntries(Entries(SolidEntry(0, 2, 1, -70, -90)));
  main->show();
  ASSERT_TRUE(Find<PreviewWidget>(main.get(), "DXDraw")->canDraw());

  constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;
  PixelSurface& back = Find<PreviewWidget>(main.get(), "DXDraw")->surface();
  main->preview().drawFrame();
  // Top-left at (-70 + 72, -90 + 96) = (2, 6); the black pixel shows the background.
  EXPECT_EQ(back.pixel(2, 6), kRed);
  EXPECT_EQ(back.pixel(3, 6), kBlue);
  EXPECT_EQ(back.pixel(5, 7), kRed);
  EXPECT_EQ(back.pixel(6, 7), kBlue);
  EXPECT_EQ(back.pixel(2, 8), kBlue);
  EXPECT_EQ(back.pixel(0, 16), 0x808080u);  // a guide line
  EXPECT_EQ(back.pixel(96, 0), 0xC0C0C0u);  // the vertical reference line

  // At zoom 2 each pixel is a 2 x 2 block from (4, 12); the grid may be hidden.
  Find<SpinField>(main.get(), "SpinZoom")->SetValue(2);
  Find<QCheckBox>(main.get(), "CkHideGrid")->setChecked(true);
  main->preview().drawFrame();
  ASSERT_EQ(back.width(), 384);
  for (auto [x, y] : {std::pair{4, 12}, {5, 13}, {10, 14}, {11, 15}})
    EXPECT_EQ(back.pixel(x, y), kRed) << x << "," << y;
  for (auto [x, y] : {std::pair{6, 12}, {7, 13}, {12, 12}, {4, 16}})
    EXPECT_EQ(back.pixel(x, y), kBlue) << x << "," << y;
  EXPECT_EQ(back.pixel(0, 32), kBlue);

  // An image with no pixels contributes nothing.
  window->selectIndex(1);
  main->preview().drawFrame();
  EXPECT_EQ(back.pixel(4, 12), kBlue);
}

// An unchanged frame is not drawn again (a mark on the back buffer stays), but any
// change of what it shows is drawn at the next tick.
TEST_F(PreviewWiring, DrawsAgainOnlyWhenWhatItShowsChanged) {
  LibraryWindow* window = OpenNew();
  LibraryWindow* other = OpenNew();
  window->document().replacePalette(RedAtOne());
  window->document().appendEntries(Entries(SolidEntry(4, 2, 1, -72, -96)));
  window->document().appendEntries(Entries(SolidEntry(4, 2, 1, -60, -96)));
  main->show();
  PixelSurface& back = Find<PreviewWidget>(main.get(), "DXDraw")->surface();
  constexpr std::uint32_t kMark = 0x123456;
  auto tickAfterMark = [&] {
    back.row(0)[0] = kMark;
    main->preview().drawFrame();
    return back.pixel(0, 0);
  };
  main->preview().drawFrame();
  EXPECT_EQ(tickAfterMark(), kMark);  // nothing changed
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"palette",
       [&] {
         PaletteBytes palette = RedAtOne();
         palette[1 * 4 + 1] = 255;
         window->document().replacePalette(palette);
       }},
      {"offset", [&] { window->document().setOffsets(0, -71, -96); }},
      {"images inserted", [&] { window->document().insertEntries(0, Entries(SolidEntry(2, 2, 1, -72, -96))); }},
      {"current cell", [&] { window->selectIndex(1); }},
      {"back colour",
       [&] {
         dialogs.ColorAnswers = {QColor(0, 255, 0)};
         QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(Find<QLabel>(main.get(), "LblColor"), &click);
       }},
      {"grid", [&] { Find<QCheckBox>(main.get(), "CkHideGrid")->setChecked(true); }},
      {"zoom", [&] { Find<SpinField>(main.get(), "SpinZoom")->SetValue(2); }},
      {"slot moved", [&] { main->moveSlotUp(other); }},
      {"window closed", [&] { window->close(); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    EXPECT_NE(tickAfterMark(), kMark) << what;
    EXPECT_EQ(tickAfterMark(), kMark) << what;
  }
  // Idle: nothing waits to be drawn and the frame timer sleeps.
  EXPECT_FALSE(main->preview().framePending());
  EXPECT_FALSE(Find<FrameTimer>(main.get(), "DirectTimer")->isRunning());
}

TEST_F(PreviewWiring, ColourDialogStartsOnTheLastChosenColour) {
  Find<PreviewWidget>(main.get(), "DXDraw")->initialize();
  auto doubleClick = [this] {
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Find<QLabel>(main.get(), "LblColor"), &event);
  };
  dialogs.ColorAnswers = {std::nullopt, QColor(10, 20, 30), std::nullopt};
  doubleClick();  // cancelled: nothing changes
  EXPECT_EQ(main->preview().backColor(), qRgb(0, 0, 255));
  doubleClick();
  EXPECT_EQ(main->preview().backColor(), qRgb(10, 20, 30));
  EXPECT_EQ(Find<QLabel>(main.get(), "LblColor")->palette().color(QPalette::Window), QColor(10, 20, 30));
  doubleClick();
  ASSERT_EQ(dialogs.ColorStarts.size(), 3u);
  EXPECT_EQ(dialogs.ColorStarts[0], QColor(Qt::black));  // not the blue background
  EXPECT_EQ(dialogs.ColorStarts[1], QColor(Qt::black));
  EXPECT_EQ(dialogs.ColorStarts[2], QColor(10, 20, 30));
  // The next frame has the new background.
  main->preview().drawFrame();
  EXPECT_EQ(Find<PreviewWidget>(main.get(), "DXDraw")->surface().pixel(1, 1), 0x0A141Eu);
}

}  // namespace
}  // namespace zil::ui::test

namespace zil::ui::test {
namespace {

// Five red 4 x 2 frames in a row at zoom 1, 8 pixels apart; the frame after the
// current one lies half under it.
TEST_F(PreviewWiring, OnionSkinShowsTheNeighbouringFramesTintedUnderTheLayers) {
  LibraryWindow* window = OpenNew();
  window->document().replacePalette(RedAtOne());
  std::vector<ImageEntry> frames;
  for (int i = 0; i < 5; ++i) frames.push_back(SolidEntry(4, 2, 1, -72 + 8 * i, -96));
  frames[3].PX = -72 + 18;
  window->document().appendEntries(std::move(frames));
  Find<SpinField>(main.get(), "SpinFIndex")->SetValue(0);
  window->selectIndex(2);
  main->show();
  PixelSurface& back = Find<PreviewWidget>(main.get(), "DXDraw")->surface();
  auto draw = [&] {
    main->preview().drawFrame();
    return std::vector<std::uint32_t>(back.row(0), back.row(0) + back.width() * back.height());
  };
  const std::vector<std::uint32_t> withoutOnion = draw();
  auto* onion = Find<QCheckBox>(main.get(), "ChbOnion");
  auto* depth = Find<SpinField>(main.get(), "SpinOnion");
  EXPECT_FALSE(onion->isChecked());
  EXPECT_EQ(depth->Value(), 1);

  constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;
  struct Expected {
    int x;
    std::uint32_t pixel;
  };
  auto expectRow = [&](std::initializer_list<Expected> expected, const char* what) {
    for (const Expected& e : expected) {
      EXPECT_EQ(back.pixel(e.x, 0), e.pixel) << what << " x " << e.x;
      EXPECT_EQ(back.pixel(e.x, 1), e.pixel) << what << " x " << e.x;
    }
  };
  onion->setChecked(true);
  draw();
  // Frame 1 halfway to red, frame 3 halfway to blue, each a quarter into the
  // background; the current frame on top of frame 3; frames 0 and 4 too far.
  expectRow({{0, kBlue},
             {8, 0xBF0040},
             {11, 0xBF0040},
             {16, kRed},
             {19, kRed},
             {20, 0x6000A0},
             {21, 0x6000A0},
             {22, kBlue},
             {32, kBlue}},
            "depth 1");
  depth->SetValue(2);
  draw();
  expectRow({{0, 0x800080}, {3, 0x800080}, {8, 0xBF0040}, {20, 0x6000A0}, {32, 0x4000C0}, {35, 0x4000C0}}, "depth 2");

  // While the animation plays the frame shows the layers only.
  PressStart();
  ASSERT_TRUE(main->isAnimating());
  draw();
  expectRow({{0, kBlue}, {8, kBlue}, {16, kRed}, {20, kBlue}, {32, kBlue}}, "animating");
  PressStart();
  window->selectIndex(2);
  draw();
  EXPECT_EQ(back.pixel(8, 0), 0xBF0040u);

  // Off, the frame is the one drawn before, pixel for pixel.
  onion->setChecked(false);
  EXPECT_EQ(draw(), withoutOnion);
  EXPECT_TRUE(dialogs.Errors.isEmpty());
}

// Ping-pong: each window runs its range forwards then backwards; Prev retraces Next.
TEST_F(PreviewWiring, PingPongRunsEachRangeForwardsThenBackwards) {
  LibraryWindow* a = OpenNew();
  LibraryWindow* b = OpenNew();
  FillLibrary(*a, 20);
  FillLibrary(*b, 20);
  Find<QLineEdit>(main.get(), "EdtFrmCount")->setText("3");
  a->selectIndex(2);
  PressGrid(a);  // range 2..4
  Find<QLineEdit>(main.get(), "EdtFrmCount")->setText("2");
  b->selectIndex(5);
  PressGrid(b);  // range 5..6
  Find<QCheckBox>(main.get(), "ChbPingPong")->setChecked(true);
  Find<PreviewWidget>(main.get(), "DXDraw")->initialize();

  PressStart();
  const std::vector<std::vector<int>> expected = {{3, 6}, {4, 5}, {3, 6}, {2, 5}, {3, 6}};
  for (const auto& step : expected) {
    main->preview().drawFrame();
    EXPECT_EQ(Shown({a, b}), step);
  }
  PressStart();
  Find<QPushButton>(main.get(), "BtnPrev")->click();
  EXPECT_EQ(Shown({a, b}), (std::vector<int>{2, 5}));
  Find<QPushButton>(main.get(), "BtnNext")->click();
  EXPECT_EQ(Shown({a, b}), (std::vector<int>{3, 6}));

  // Clear, the ranges wrap again.
  Find<QCheckBox>(main.get(), "ChbPingPong")->setChecked(false);
  Find<QPushButton>(main.get(), "BtnNext")->click();
  Find<QPushButton>(main.get(), "BtnNext")->click();
  EXPECT_EQ(Shown({a, b}), (std::vector<int>{2, 6}));
  EXPECT_TRUE(dialogs.Errors.isEmpty());
}

}  // namespace
}  // namespace zil::ui::test
