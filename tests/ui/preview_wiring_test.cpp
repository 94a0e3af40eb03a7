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

#include "ui/display/frame_timer.h"
#include "ui/display/preview_widget.h"
#include "ui/spin_field.h"
#include "window_test_support.h"

namespace zil::ui::test {
namespace {

class PreviewWiring : public WindowTest {
 protected:
  // A press on the Start/Stop button; an error it raises ends in the error box.
  void PressStart() { main->BtnAniStart->click(); }

  // The image index each open window shows (its PX, see FillLibrary).
  std::vector<int> Shown(std::initializer_list<LibraryWindow*> windows) {
    std::vector<int> shown;
    for (LibraryWindow* window : windows) shown.push_back(window->CurrentEntry() ? window->CurrentEntry()->PX : -1);
    return shown;
  }
};

TEST_F(PreviewWiring, AnimationStepsEveryOpenWindowInItsOwnRange) {
  LibraryWindow* a = OpenNew();
  LibraryWindow* b = OpenNew();
  FillLibrary(*a, 20);
  FillLibrary(*b, 20);
  main->EdtFrmCount->setText("3");
  a->SelectIndex(2);
  a->ImgGridMouseDown(Qt::LeftButton, Qt::NoModifier);  // range 2..4
  b->SelectIndex(5);
  b->ImgGridMouseDown(Qt::LeftButton, Qt::NoModifier);  // range 5..7
  main->SpinV->SetValue(10);
  main->DXDraw->Initialize();

  // Not animating: frames are drawn as often as the screen allows and nothing moves.
  main->DirectTimerTimer(1);
  EXPECT_EQ(Shown({a, b}), (std::vector<int>{2, 5}));
  EXPECT_EQ(main->DirectTimer->Interval(), 1);

  PressStart();
  ASSERT_TRUE(main->Animating);
  const std::vector<std::vector<int>> expected = {{3, 6}, {4, 7}, {2, 5}, {3, 6}};
  for (const auto& step : expected) {
    main->DirectTimerTimer(1);
    EXPECT_EQ(Shown({a, b}), step);
    EXPECT_EQ(main->DirectTimer->Interval(), 100);
  }

  // Velocity 0 has no period: the frame holds until the velocity is raised.
  main->SpinV->SetValue(0);
  for (int i = 0; i < 3; ++i) main->DirectTimerTimer(1);
  EXPECT_EQ(Shown({a, b}), (std::vector<int>{3, 6}));
  EXPECT_EQ(main->DirectTimer->Interval(), 1);
  main->SpinV->SetValue(3);
  main->DirectTimerTimer(1);
  EXPECT_EQ(Shown({a, b}), (std::vector<int>{4, 7}));
  EXPECT_EQ(main->DirectTimer->Interval(), 333);

  // A zoom outside 1..3 (typed, not yet corrected) draws nothing and holds the frame.
  main->SpinZoom->SetText("4");
  main->DirectTimerTimer(1);
  EXPECT_EQ(Shown({a, b}), (std::vector<int>{4, 7}));
  main->SpinZoom->SetText("1");

  PressStart();
  EXPECT_FALSE(main->Animating);
  main->DirectTimerTimer(1);
  EXPECT_EQ(Shown({a, b}), (std::vector<int>{4, 7}));
  EXPECT_EQ(main->DirectTimer->Interval(), 1);
  EXPECT_TRUE(dialogs.Errors.isEmpty());
}

TEST_F(PreviewWiring, StartAndStopCaptionsAndErrors) {
  // No open window: the error, and nothing changes.
  PressStart();
  EXPECT_EQ(dialogs.Errors, QStringList{"현재 열린 창이 없습니다."});
  EXPECT_FALSE(main->Animating);
  EXPECT_EQ(main->BtnAniStart->text(), "&Start");

  OpenNew();
  dialogs.Errors.clear();
  main->EdtFrmCount->setText("");
  PressStart();
  EXPECT_EQ(dialogs.Errors, QStringList{"Frame Count를 입력하시요."});
  EXPECT_FALSE(main->Animating);
  EXPECT_EQ(main->BtnAniStart->text(), "&Start");

  dialogs.Errors.clear();
  main->EdtFrmCount->setText("8");
  PressStart();
  EXPECT_TRUE(main->Animating);
  EXPECT_EQ(main->BtnAniStart->text(), "&Stop");
  // Stopping needs no frame count.
  main->EdtFrmCount->setText("");
  PressStart();
  EXPECT_FALSE(main->Animating);
  EXPECT_EQ(main->BtnAniStart->text(), "&Start");
  EXPECT_TRUE(dialogs.Errors.isEmpty());

  // A count that is not an integer is reported after the animation has started.
  main->EdtFrmCount->setText("x");
  PressStart();
  EXPECT_EQ(dialogs.Errors, QStringList{"'x' is not a valid integer value."});
  EXPECT_TRUE(main->Animating);
  EXPECT_EQ(main->BtnAniStart->text(), "&Stop");
}

TEST_F(PreviewWiring, ZoomGrowsTheWindowByOnePreviewPerStep) {
  main->show();
  ASSERT_TRUE(main->DXDraw->CanDraw());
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
    main->SpinZoom->SetValue(c.zoom);
    EXPECT_EQ(main->Zoom, c.zoom);
    EXPECT_EQ(main->size(), c.window) << c.zoom;
    EXPECT_EQ(main->DXDraw->geometry(), QRect(QPoint(0, 81), c.preview)) << c.zoom;
    EXPECT_EQ(main->Panel4->geometry(), QRect(c.preview.width(), 81, 92, c.preview.height())) << c.zoom;
    EXPECT_EQ(main->Panel2->width(), c.window.width()) << c.zoom;
    // The back buffer follows the control.
    EXPECT_EQ(QSize(main->DXDraw->Surface().Width(), main->DXDraw->Surface().Height()), c.preview) << c.zoom;
  }
}

// A 4 x 2 image: red with one black pixel, drawn through the window's own slots.
TEST_F(PreviewWiring, FrameShowsTheCurrentImageAtItsOffsets) {
  LibraryWindow* window = OpenNew();
  window->Library.Palette[1 * 4 + 2] = 255;  // index 1: red; index 0 stays black
  ImageEntry entry = MakeEntry(4, 2, 1, -70, -90);
  PixelBuilder pixels(entry.Pixels);
  pixels[1 * 4 + 1] = 0;  // top row (stored last), second pixel: black
  entry.Pixels = std::move(pixels).Freeze();
  window->Library.Append(entry);
  window->UpdateGridSize();
  main->show();
  ASSERT_NE(main->ScratchSurface, nullptr);

  constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;
  PixelSurface& back = main->DXDraw->Surface();
  main->DirectTimerTimer(1);
  // Top-left at (-70 + 72, -90 + 96) = (2, 6); the black pixel shows the background.
  EXPECT_EQ(back.Pixel(2, 6), kRed);
  EXPECT_EQ(back.Pixel(3, 6), kBlue);
  EXPECT_EQ(back.Pixel(5, 7), kRed);
  EXPECT_EQ(back.Pixel(6, 7), kBlue);
  EXPECT_EQ(back.Pixel(2, 8), kBlue);
  EXPECT_EQ(back.Pixel(0, 16), 0x808080u);  // a guide line
  EXPECT_EQ(back.Pixel(96, 0), 0xC0C0C0u);  // the vertical reference line

  // At zoom 2 each pixel is a 2 x 2 block from (4, 12); the grid may be hidden.
  main->SpinZoom->SetValue(2);
  main->CkHideGrid->setChecked(true);
  main->DirectTimerTimer(1);
  ASSERT_EQ(back.Width(), 384);
  for (auto [x, y] : {std::pair{4, 12}, {5, 13}, {10, 14}, {11, 15}})
    EXPECT_EQ(back.Pixel(x, y), kRed) << x << "," << y;
  for (auto [x, y] : {std::pair{6, 12}, {7, 13}, {12, 12}, {4, 16}})
    EXPECT_EQ(back.Pixel(x, y), kBlue) << x << "," << y;
  EXPECT_EQ(back.Pixel(0, 32), kBlue);

  // An image with no pixels contributes nothing.
  window->Library.At(0).Width = 0;
  main->DirectTimerTimer(1);
  EXPECT_EQ(back.Pixel(4, 12), kBlue);
}

// An unchanged frame is not drawn again (a mark on the back buffer stays), but any
// change of what it shows is drawn at the next tick.
TEST_F(PreviewWiring, DrawsAgainOnlyWhenWhatItShowsChanged) {
  LibraryWindow* window = OpenNew();
  window->Library.Palette[1 * 4 + 2] = 255;  // index 1: red
  window->Library.Append(MakeEntry(4, 2, 1, -72, -96));
  window->UpdateGridSize();
  main->show();
  PixelSurface& back = main->DXDraw->Surface();
  constexpr std::uint32_t kMark = 0x123456;
  auto tickAfterMark = [&] {
    back.Row(0)[0] = kMark;
    main->DirectTimerTimer(1);
    return back.Pixel(0, 0);
  };
  main->DirectTimerTimer(1);
  EXPECT_EQ(tickAfterMark(), kMark);  // nothing changed
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"palette", [&] { window->Library.Palette[1 * 4 + 1] = 255; }},
      {"pixels",
       [&] {
         PixelBuilder pixels(window->Library.At(0).Pixels);
         pixels[4] = 2;
         window->Library.At(0).Pixels = std::move(pixels).Freeze();
       }},
      {"offset", [&] { window->Library.At(0).PX = -71; }},
      {"back colour", [&] { main->BackColor = 0x0000FF00; }},
      {"grid", [&] { main->CkHideGrid->setChecked(true); }},
      {"zoom", [&] { main->SpinZoom->SetValue(2); }},
      {"window closed", [&] { window->hide(); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    EXPECT_NE(tickAfterMark(), kMark) << what;
    EXPECT_EQ(tickAfterMark(), kMark) << what;
  }
}

TEST_F(PreviewWiring, ColourDialogStartsOnTheLastChosenColour) {
  main->DXDraw->Initialize();
  auto doubleClick = [this] {
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(main->LblColor, &event);
  };
  dialogs.ColorAnswers = {std::nullopt, QColor(10, 20, 30), std::nullopt};
  doubleClick();  // cancelled: nothing changes
  EXPECT_EQ(main->BackColor, 0x00FF0000u);
  doubleClick();
  EXPECT_EQ(main->BackColor, 0x001E140Au);
  EXPECT_EQ(main->LblColor->palette().color(QPalette::Window), QColor(10, 20, 30));
  doubleClick();
  ASSERT_EQ(dialogs.ColorStarts.size(), 3u);
  EXPECT_EQ(dialogs.ColorStarts[0], QColor(Qt::black));  // not the blue background
  EXPECT_EQ(dialogs.ColorStarts[1], QColor(Qt::black));
  EXPECT_EQ(dialogs.ColorStarts[2], QColor(10, 20, 30));
  // The next frame has the new background.
  main->DirectTimerTimer(1);
  EXPECT_EQ(main->DXDraw->Surface().Pixel(1, 1), 0x0A141Eu);
}

}  // namespace
}  // namespace zil::ui::test
