// The preview's display layer: surfaces, their canvas, the display control and
// the frame timer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <cstdint>
#include <vector>

#include "core/formats/bitmap/dib.h"
#include "core/formats/bitmap/graphic_errors.h"
#include "ui/preview/frame_timer.h"
#include "ui/preview/preview_widget.h"

namespace zil::ui {
namespace {

// Runs the event loop for about `ms` milliseconds.
void RunEvents(int ms) {
  // The single shot quits this local loop after ms. Until then it runs queued timers and paint
  // events.
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Runs the event loop until `done` holds or `limitMs` has passed, so that a busy machine
// only makes a test slower, never makes it fail.
template <typename Done>
void RunEventsUntil(Done done, int limitMs = 5000) {
  // The condition is checked between 10 ms runs of the loop, so the wait can pass the limit by
  // about one slice.
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < limitMs) RunEvents(10);
}

// A surface whose pixels are their own place: 1 + y * width + x (so none is the key).
void Number(PixelSurface& surface, int width, int height) {
  // Numbering starts at 1 so that no pixel is 0. For example, on a 5-wide surface the pixel (2, 1)
  // holds 1 + 5 + 2 = 8.
  surface.setSize(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) surface.row(y)[x] = static_cast<std::uint32_t>(1 + y * width + x);
  }
}

// Rows are joined top first, so the pixel (x, y) sits at index y * width + x.
std::vector<std::uint32_t> Pixels(const PixelSurface& surface) {
  std::vector<std::uint32_t> all;
  for (int y = 0; y < surface.height(); ++y) all.insert(all.end(), surface.row(y), surface.row(y) + surface.width());
  return all;
}

// clientRect runs from 0,0 to 7,3, the right and bottom edges one past the last pixel.
TEST(SurfaceTest, SizeColoursAndFill) {
  PixelSurface surface;
  EXPECT_TRUE(surface.isEmpty());
  surface.setSize(7, 3);
  EXPECT_EQ(surface.width(), 7);
  EXPECT_EQ(surface.height(), 3);
  const Rect whole = surface.clientRect();
  EXPECT_EQ((std::vector<int>{whole.Left, whole.Top, whole.Right, whole.Bottom}), (std::vector<int>{0, 0, 7, 3}));
  surface.fill(0x00ABCDEF);
  EXPECT_EQ(Pixels(surface), std::vector<std::uint32_t>(21, 0x00ABCDEF));
  // Any side of zero or less leaves the surface empty and without pixel memory. Filling it
  // afterwards does nothing.
  for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {5, -3}}) {
    surface.setSize(w, h);
    EXPECT_TRUE(surface.isEmpty()) << w << " x " << h;
    EXPECT_EQ(surface.target().Bits, nullptr);
  }
  surface.fill(1);  // nothing to fill, nothing happens

  // Device values are 0x00RRGGBB, an RGB colour without its alpha.
  EXPECT_EQ(PixelSurface::colorMatch(QColor(0x12, 0x34, 0x56)), 0x00123456u);
  EXPECT_EQ(PixelSurface::colorMatch(qRgb(0, 0, 255)), 0x000000FFu);  // blue
  EXPECT_EQ(PixelSurface::colorMatch(qRgba(0x12, 0x34, 0x56, 0x80)), 0x00123456u);
  EXPECT_EQ(PixelSurface::colorMatch(QColor(Qt::black)), PixelSurface::kColorKey);
}

// When a size cannot be made, the error also leaves the surface empty, not at its earlier 4 x 4.
TEST(SurfaceTest, ASurfaceTooLargeCannotBeMade) {
  PixelSurface surface;
  surface.setSize(4, 4);
  try {
    surface.setSize(100000, 100000);
    FAIL() << "no error";
  } catch (const OutOfResourcesError& error) {
    EXPECT_STREQ(error.what(), "Surface cannot be made");
  }
  EXPECT_TRUE(surface.isEmpty());
}

// Draw against a pixel-by-pixel model, opaque and transparent, with the source
// rectangle and the place anywhere around both surfaces.
TEST(SurfaceTest, DrawClipsToBothSurfacesAndSkipsTheKey) {
  // The 5 x 4 source has key pixels at (2, 1) and (0, 3).
  PixelSurface source;
  Number(source, 5, 4);
  source.row(1)[2] = 0;  // key pixels
  source.row(3)[0] = 0;
  struct Case {
    int X, Y;
    Rect Source;
  } cases[] = {
      {2, 3, {0, 0, 5, 4}}, {-2, -1, {0, 0, 5, 4}}, {-3, 4, {1, 1, 5, 4}}, {7, 6, {0, 0, 5, 4}}, {1, 1, {-2, -3, 9, 9}},
      {0, 0, {3, 2, 4, 3}}, {-10, 0, {0, 0, 5, 4}}, {0, 0, {5, 0, 9, 4}},  {0, 0, {2, 2, 1, 1}}, {6, -3, {-1, 0, 3, 6}},
  };
  // The model places the source pixel (sx, sy) at (X + sx - Left, Y + sy - Top). It skips pixels
  // outside the 5 x 4 source or the 8 x 7 target, and a transparent draw also skips 0. For
  // example, in the case -3, 4 with source 1,1 to 5,4, source pixel (1, 1) falls off the left
  // edge, while (4, 3) lands at (0, 6). A source rectangle whose right or bottom edge lies before
  // its left or top edge draws nothing.
  for (const Case& c : cases) {
    for (bool transparent : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.X << ", " << c.Y << " transparent " << transparent);
      PixelSurface target;
      target.setSize(8, 7);
      target.fill(0xEEEEEE);
      std::vector<std::uint32_t> want = Pixels(target);
      for (int sy = c.Source.Top; sy < c.Source.Bottom; ++sy) {
        for (int sx = c.Source.Left; sx < c.Source.Right; ++sx) {
          const int x = c.X + sx - c.Source.Left, y = c.Y + sy - c.Source.Top;
          if (sx < 0 || sy < 0 || sx >= 5 || sy >= 4 || x < 0 || y < 0 || x >= 8 || y >= 7) continue;
          const std::uint32_t pixel = source.pixel(sx, sy);
          if (!transparent || pixel != 0) want[y * 8 + x] = pixel;
        }
      }
      target.draw(c.X, c.Y, c.Source, source, transparent);
      EXPECT_EQ(Pixels(target), want);
    }
  }
}

// A surface drawn onto itself must match a draw taken from an untouched copy, in every direction
// of shift. This shows that no pixel is read after it was overwritten.
TEST(SurfaceTest, DrawWithinOneSurfaceReadsEveryPixelBeforeWritingIt) {
  for (auto [dx, dy] : {std::pair{1, 1}, {-1, -1}, {2, 0}, {-2, 0}, {0, 2}, {1, -1}}) {
    for (bool transparent : {false, true}) {
      SCOPED_TRACE(testing::Message() << dx << ", " << dy << " transparent " << transparent);
      PixelSurface surface, copy;
      Number(surface, 6, 5);
      Number(copy, 6, 5);
      PixelSurface expected;
      Number(expected, 6, 5);
      expected.draw(dx, dy, copy.clientRect(), copy, transparent);
      surface.draw(dx, dy, surface.clientRect(), surface, transparent);
      EXPECT_EQ(Pixels(surface), Pixels(expected));
    }
  }
}

// Each helper run fills the surface with 0, draws with pen 7 and renders set pixels as '#'.
TEST(SurfaceCanvasTest, LinesLeaveOutTheirLastPointAndAreClipped) {
  PixelSurface surface;
  surface.setSize(6, 5);
  auto lines = [&](std::vector<std::pair<int, int>> points) {
    surface.fill(0);
    PixelSurfaceCanvas& canvas = surface.canvas();
    canvas.setPenColor(7);
    canvas.moveTo(points[0].first, points[0].second);
    for (std::size_t i = 1; i < points.size(); ++i) canvas.lineTo(points[i].first, points[i].second);
    std::vector<std::string> rows;
    for (int y = 0; y < 5; ++y) {
      std::string row;
      for (int x = 0; x < 6; ++x) row += surface.pixel(x, y) ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  };
  using Rows = std::vector<std::string>;
  // The end point is left out: a line from (1, 1) to (4, 1) sets x 1 to 3, and the reversed line
  // sets x 4 down to 2.
  EXPECT_EQ(lines({{1, 1}, {4, 1}}), (Rows{"......", ".###..", "......", "......", "......"}));
  EXPECT_EQ(lines({{4, 1}, {1, 1}}), (Rows{"......", "..###.", "......", "......", "......"}));
  // In a polyline the corner (2, 3) is drawn by the second segment, which starts there.
  EXPECT_EQ(lines({{2, 0}, {2, 3}, {5, 3}}), (Rows{"..#...", "..#...", "..#...", "..###.", "......"}));
  EXPECT_EQ(lines({{0, 0}, {4, 4}}), (Rows{"#.....", ".#....", "..#...", "...#..", "......"}));
  // Lines running off the surface, or wholly outside it, touch only what is on it.
  EXPECT_EQ(lines({{-5, 4}, {20, 4}}), (Rows{"......", "......", "......", "......", "######"}));
  EXPECT_EQ(lines({{5, 9}, {5, -9}}), (Rows{".....#", ".....#", ".....#", ".....#", ".....#"}));
  // Row 5, column 6 and the negative rows all lie outside the 6 x 5 surface, so nothing is set.
  EXPECT_EQ(lines({{0, 5}, {6, 5}, {6, -1}, {-3, -3}, {2, -1}}), (Rows(5, "......")));
}

// The 4 x 2 bitmap is stretched to 8 x 4, so each pixel becomes a 2 x 2 block. Its rows are stored
// bottom first: the bytes 2, 1, 2, 1 form the bottom row, shown in the last two rows. The top row,
// 1, 2, 0, 0, gives red, green and two black blocks.
TEST(SurfaceCanvasTest, StretchDrawRepeatsBitmapPixelsInBlocks) {
  Dib dib;
  dib.ChangeWidth(4);
  dib.ChangeHeight(2);
  dib.Colors = {};
  dib.Colors[4 * 1 + 2] = 0xFF;  // index 1 red
  dib.Colors[4 * 2 + 1] = 0xFF;  // index 2 green
  dib.ApplyColors();
  std::uint8_t* pixels = dib.PixelBuffer();
  const std::uint8_t bottomUp[8] = {2, 1, 2, 1, 1, 2, 0, 0};
  std::copy(bottomUp, bottomUp + 8, pixels);
  PixelSurface surface;
  surface.setSize(8, 4);
  surface.canvas().stretchDraw(surface.clientRect(), dib);
  const std::uint32_t r = 0xFF0000, g = 0x00FF00;
  EXPECT_EQ(Pixels(surface), (std::vector<std::uint32_t>{r, r, g, g, 0, 0, 0, 0,  //
                                                         r, r, g, g, 0, 0, 0, 0,  //
                                                         g, g, r, r, g, g, r, r,  //
                                                         g, g, r, r, g, g, r, r}));
}

// Whole-number magnifications, wholly or partly on the surface, give the same
// pixels as the bitmap's own stretching; other scales are left to it.
TEST(SurfaceCanvasTest, StretchDrawMatchesTheBitmapsOwnStretching) {
  // The 12 x 7 bitmap gets varied palette bytes and pixel indexes. The cases cover 1x to 5x
  // magnifications, some partly off the 33 x 19 surface, plus 2.5 x 2 and a shrink to 7 x 5.
  Dib dib;
  dib.ChangeWidth(12);
  dib.ChangeHeight(7);
  for (std::size_t i = 0; i < dib.Colors.size(); ++i) dib.Colors[i] = static_cast<std::uint8_t>(i * 5 + 1);
  dib.ApplyColors();
  std::uint8_t* pixels = dib.PixelBuffer();
  for (int i = 0; i < 12 * 7; ++i) pixels[i] = static_cast<std::uint8_t>(i * 37);
  struct Case {
    int Left, Top, Width, Height;
  } cases[] = {{0, 0, 12, 7},     {3, 2, 24, 14},   {-5, -4, 36, 21}, {-13, 9, 48, 28},
               {20, -10, 36, 21}, {-1, -1, 60, 35}, {2, 3, 30, 14},   {1, 1, 7, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Left << ", " << c.Top << " " << c.Width << " x " << c.Height);
    const Rect rect{c.Left, c.Top, c.Left + c.Width, c.Top + c.Height};
    PixelSurface surface;
    surface.setSize(33, 19);
    surface.fill(0xABCDEF);
    surface.canvas().stretchDraw(rect, dib);
    std::vector<std::uint32_t> want(33 * 19, 0xABCDEF);
    // The reference buffer has the surface's size and background, with a row stride of 33 pixels,
    // so both results can be compared whole.
    DrawTarget target{want.data(), 33, 19, 33};
    dib.DrawStretched(target, rect);
    EXPECT_EQ(Pixels(surface), want);
  }
}

class DXDrawTest : public ::testing::Test {
 protected:
  // Each test starts with a 40 x 30 control that is not yet shown.
  void SetUp() override { draw.resize(40, 30); }
  PreviewWidget draw;
};

// Showing the control initialises it once. Hiding and showing it again does not initialise it a
// second time. While auto size is on, the surface follows each resize. Once it is off, the surface
// keeps its 64 width.
TEST_F(DXDrawTest, InitialisesWhenShownAndFollowsItsSize) {
  int initialised = 0;
  draw.onInitialize = [&] {
    ++initialised;
    EXPECT_TRUE(draw.canDraw());
  };
  EXPECT_FALSE(draw.canDraw());
  draw.show();
  EXPECT_EQ(initialised, 1);
  EXPECT_EQ(draw.surface().width(), 40);
  EXPECT_EQ(draw.surface().height(), 30);
  draw.hide();
  draw.show();
  EXPECT_EQ(initialised, 1);

  draw.resize(64, 48);
  EXPECT_EQ(draw.surface().width(), 64);
  EXPECT_EQ(draw.surface().height(), 48);
  draw.setAutoSize(false);
  draw.resize(50, 50);
  EXPECT_EQ(draw.surface().width(), 64);
}

// onFinalize runs while the surface can still be drawn on. A second finalize does nothing, and
// destroying a still-initialised control finalises it once.
TEST_F(DXDrawTest, FinalizeRaisesOnFinalizeBeforeTheSurfacesGo) {
  draw.initialize();
  bool hadSurface = false;
  int finalised = 0;
  draw.onFinalize = [&] {
    ++finalised;
    hadSurface = draw.canDraw();
  };
  draw.finalize();
  EXPECT_TRUE(hadSurface);
  EXPECT_FALSE(draw.canDraw());
  EXPECT_TRUE(draw.surface().isEmpty());
  draw.finalize();
  EXPECT_EQ(finalised, 1);

  // The destructor finalises a control still initialised.
  finalised = 0;
  {
    PreviewWidget other;
    other.resize(10, 10);
    other.onFinalize = [&] { ++finalised; };
    other.initialize();
  }
  EXPECT_EQ(finalised, 1);
}

// The back buffer matches the 40 x 30 control, so its pixels appear at the same places.
TEST_F(DXDrawTest, PresentingCopiesTheBackBufferCentred) {
  draw.show();
  draw.surface().fill(0x00336699);
  draw.surface().row(0)[0] = 0x00FF0000;
  draw.present();
  QImage shown = draw.grab().toImage();
  EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(shown.pixel(39, 29) & 0xFFFFFF, 0x336699u);

  // A back buffer smaller than the control sits in its middle, black around it.
  draw.setAutoSize(false);
  // A 40 x 30 buffer in a 60 x 40 control is offset by ((60 - 40) / 2, (40 - 30) / 2) = (10, 5).
  // Its last pixel, (39, 29), therefore shows at (49, 34).
  draw.resize(60, 40);
  EXPECT_EQ(draw.presentOrigin(), QPoint(10, 5));
  shown = draw.grab().toImage();
  EXPECT_EQ(shown.pixel(10, 5) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(shown.pixel(49, 34) & 0xFFFFFF, 0x336699u);
  EXPECT_EQ(shown.pixel(9, 5) & 0xFFFFFF, 0u);
  EXPECT_EQ(shown.pixel(50, 34) & 0xFFFFFF, 0u);
  EXPECT_GT(draw.refreshPeriodNs(), 0);
}

// Counts the paint events of one widget.
class PaintCounter : public QObject {
 public:
  int Paints = 0;
  // The filter returns false, so the paint event still reaches the widget.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Paints;
    return false;
  }
};

// The first present and wait let the start-up paints finish before counting begins. The second
// present must then give exactly one paint, and no more in the following 30 ms.
TEST_F(DXDrawTest, PresentRepaintsOnce) {
  draw.show();
  draw.surface().fill(0x00102030);
  draw.present();
  RunEvents(30);
  PaintCounter counter;
  draw.installEventFilter(&counter);
  draw.surface().row(29)[39] = 0x00FFFFFF;
  draw.present();
  RunEvents(30);
  EXPECT_EQ(counter.Paints, 1);
  RunEvents(30);
  EXPECT_EQ(counter.Paints, 1);
}

// Each interval is 1000 divided by the velocity, rounded down, so 3 gives 333 and 7 gives 142. A
// zero or negative velocity gives 0.
TEST(FrameTimerTest, AnimationIntervalIsThousandDivVelocityAndHoldsAtZero) {
  const int periods[] = {0, 1000, 500, 333, 250, 200, 166, 142, 125, 111, 100};
  for (int velocity = 0; velocity <= 10; ++velocity) EXPECT_EQ(AnimationInterval(velocity), periods[velocity]);
  EXPECT_EQ(AnimationInterval(-3), 0);
}

// Active-only is turned off so that ticks do not depend on application focus.
TEST(FrameTimerTest, TicksAtItsIntervalWhileEnabled) {
  FrameTimer timer;
  timer.setActiveOnly(false);
  timer.setInterval(40);
  QElapsedTimer clock;
  clock.start();
  std::vector<qint64> times;
  timer.onTick = [&] { times.push_back(clock.elapsed()); };
  RunEventsUntil([&] { return times.size() >= 3; });
  const qint64 elapsed = clock.elapsed();
  ASSERT_GE(times.size(), 3u);
  // No tick comes early: at most one per 40 ms, and the first at once.
  EXPECT_LE(static_cast<qint64>(times.size()), elapsed / 40 + 1);
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 39);

  // Disabling stops the timer, and no tick arrives in the next 100 ms.
  timer.setEnabled(false);
  EXPECT_FALSE(timer.isRunning());
  const std::size_t before = times.size();
  RunEvents(100);
  EXPECT_EQ(times.size(), before);
}

// An interval of 0 with a display attached paces ticks to its refresh period, allowing at most one
// tick per period plus one.
TEST(FrameTimerTest, ADisplayPacesTicksToTheScreenRefresh) {
  PreviewWidget draw;
  FrameTimer timer;
  timer.setActiveOnly(false);
  timer.setInterval(0);
  timer.setDisplay(&draw);
  int ticks = 0;
  timer.onTick = [&] { ++ticks; };
  QElapsedTimer clock;
  clock.start();
  RunEventsUntil([&] { return ticks >= 2; });
  RunEvents(100);
  const double periods = static_cast<double>(clock.nsecsElapsed()) / static_cast<double>(draw.refreshPeriodNs());
  EXPECT_GE(ticks, 2);
  EXPECT_LE(ticks, periods + 1);
}

// Active-only is on by default, so the expected result depends on whether the application is
// active when the test runs.
TEST(FrameTimerTest, ActiveOnlyStandsStillWhileTheApplicationIsNotActive) {
  FrameTimer timer;
  int ticks = 0;
  timer.onTick = [&] { ++ticks; };
  if (QGuiApplication::applicationState() == Qt::ApplicationActive) {
    RunEventsUntil([&] { return ticks > 0; });
    EXPECT_GT(ticks, 0);
  } else {
    RunEvents(50);
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(timer.isRunning());
    timer.setActiveOnly(false);
    RunEventsUntil([&] { return ticks > 0; });
    EXPECT_GT(ticks, 0);
  }
}

// The first handler runs the event loop for 60 ms, which is longer than the timer waits. depth
// would reach 2 if a tick fired inside it, and later ticks must still arrive.
TEST(FrameTimerTest, ATickWithinATickIsNotRaised) {
  FrameTimer timer;
  timer.setActiveOnly(false);
  int depth = 0, deepest = 0, ticks = 0;
  timer.onTick = [&] {
    ++ticks;
    deepest = std::max(deepest, ++depth);
    if (ticks == 1) RunEvents(60);  // like a message box opened by the handler
    --depth;
  };
  RunEventsUntil([&] { return ticks > 1; });
  EXPECT_GT(ticks, 1);
  EXPECT_EQ(deepest, 1);
}

}  // namespace
}  // namespace zil::ui
