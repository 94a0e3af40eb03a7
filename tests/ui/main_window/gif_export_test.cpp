// Animated GIFs from the windows: a list window's range from the grid's context menu,
// and every shown window's frame range layered as the preview shows them from the main
// window. Read back through giflib.
#include <QAction>
#include <QFile>

#include "support/gif_reading.h"
#include "ui/main_window/layered_gif_export.h"
#include "ui/preview/preview_widget.h"
#include "ui/support/window_test_support.h"
#include "ui/widgets/spin_field.h"

namespace zil::ui::test {
namespace {

using zil::test_support::ReadGif;

// A palette whose colour 1 is `rgb` (0xRRGGBB), every other colour black.
PaletteBytes OneColour(std::uint32_t rgb) {
  PaletteBytes palette{};
  palette[4] = static_cast<std::uint8_t>(rgb);
  palette[5] = static_cast<std::uint8_t>(rgb >> 8);
  palette[6] = static_cast<std::uint8_t>(rgb >> 16);
  return palette;
}

class GifExport : public WindowTest {
 protected:
  TempDir dir;
};

// The selected range, or every image when one cell is selected, one frame an image, at
// the main window's velocity (0 plays at 10 frames a second).
TEST_F(GifExport, AListWindowWritesItsRangeAtTheVelocity) {
  LibraryWindow* window = OpenNew();
  window->document().replacePalette(OneColour(0xFF0000));
  FillLibrary(*window, 5);
  const struct {
    int first, last, velocity;
    int frames, delay;
  } cases[] = {{1, 3, 4, 3, 25}, {2, 2, 0, 5, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.velocity);
    Find<SpinField>(main.get(), "SpinV")->SetValue(c.velocity);
    auto* grid = Find<ImageGrid>(window, "ImgGrid");
    grid->SelectCells(c.first, 0, c.last, 0);
    const QString path = dir.File(QStringLiteral("run%1.gif").arg(c.velocity));
    dialogs.SaveAnswers = {path};
    Find<QAction>(window, "actExportGif")->trigger();
    EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("\n").toStdString();
    ReadGif gif(Local(path));
    ASSERT_TRUE(gif.Ok());
    EXPECT_EQ(gif.FrameCount(), c.frames);
    EXPECT_EQ(gif.Control(0).DelayTime, c.delay);
  }
}

// A velocity faster than GIF players play writes 2 hundredths, the least delay they
// honour, from the list window and from the main window alike.
TEST_F(GifExport, AVelocityFasterThanPlayersPlayWritesTheLeastDelay) {
  LibraryWindow* window = OpenNew();
  FillLibrary(*window, 3);
  window->setVelocity(60);
  const QString path = dir.File("fast.gif");
  dialogs.SaveAnswers = {path};
  Find<QAction>(window, "actExportGif")->trigger();
  EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("\n").toStdString();
  ReadGif gif(Local(path));
  ASSERT_TRUE(gif.Ok());
  EXPECT_EQ(gif.Control(0).DelayTime, 2);

  const QString layered = dir.File("layered.gif");
  LayeredGifExport({{&window->document().library(), {0, 2}}}, false, 60).write(layered);
  ReadGif layers(Local(layered));
  ASSERT_TRUE(layers.Ok());
  EXPECT_EQ(layers.Control(0).DelayTime, 2);
}

// Two windows: slot 0 draws red 2 x 2 squares at (0, 0), slot 1 green ones at (-2, -2).
// The canvas holds both (4 x 4 from (-2, -2)); the frames are the longer range's, the
// shorter one starting over; slot 0 lies on top and where neither draws is transparent.
TEST_F(GifExport, TheMainWindowLayersEveryShownWindowsFrameRange) {
  Find<QAction>(main.get(), "actExportAnimationGif")->trigger();
  ASSERT_EQ(dialogs.Errors.size(), 1);
  EXPECT_TRUE(dialogs.Errors[0].startsWith("현재 열린 창이 없습니다")) << dialogs.Errors[0].toStdString();
  EXPECT_EQ(Find<QAction>(main.get(), "actExportAnimationGif")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
  EXPECT_TRUE(Find<PreviewWidget>(main.get(), "DXDraw")
                  ->actions()
                  .contains(Find<QAction>(main.get(), "actExportAnimationGif")));

  LibraryWindow* red = OpenNew();
  red->document().replacePalette(OneColour(0xFF0000));
  red->document().appendEntries({SolidEntry(2, 2, 1, 0, 0), SolidEntry(2, 2, 1, 0, 0), SolidEntry(1, 1, 1, 0, 0)});
  red->setFrameRange(FrameRange(0, 0, 2));
  LibraryWindow* green = OpenNew();
  green->document().replacePalette(OneColour(0x00FF00));
  green->document().appendEntries({SolidEntry(3, 3, 1, -2, -2), SolidEntry(2, 2, 1, -2, -2)});
  green->setFrameRange(FrameRange(0, 0, 1));
  Find<SpinField>(main.get(), "SpinV")->SetValue(5);

  const QString path = dir.File("layers.gif");
  dialogs.SaveAnswers = {path};
  Find<QAction>(main.get(), "actExportAnimationGif")->trigger();
  EXPECT_EQ(dialogs.Errors.size(), 1) << dialogs.Errors.join("\n").toStdString();
  ReadGif gif(Local(path));
  ASSERT_TRUE(gif.Ok());
  ASSERT_EQ(gif.FrameCount(), 3);
  EXPECT_EQ(gif.File().SWidth, 4);
  EXPECT_EQ(gif.File().SHeight, 4);
  EXPECT_EQ(gif.Control(0).DelayTime, 20);
  auto colourAt = [&](int frame, int x, int y) {
    const int index = gif.Indices(frame)[static_cast<std::size_t>(y * 4 + x)];
    return index == gif.Control(frame).TransparentColor ? 0xFFFFFFFFu : gif.Colour(frame, index);
  };
  // Frame 0: green 3 x 3 from the corner, red over it from the middle.
  EXPECT_EQ(colourAt(0, 0, 0), 0x00FF00u);
  EXPECT_EQ(colourAt(0, 2, 2), 0xFF0000u);
  EXPECT_EQ(colourAt(0, 1, 2), 0x00FF00u);
  EXPECT_EQ(colourAt(0, 0, 3), 0xFFFFFFFFu);
  // Frame 2: the red range's 1 x 1 image, the green range back at its first image.
  EXPECT_EQ(colourAt(2, 2, 2), 0xFF0000u);
  EXPECT_EQ(colourAt(2, 3, 3), 0xFFFFFFFFu);
  EXPECT_EQ(colourAt(2, 0, 2), 0x00FF00u);
}

}  // namespace
}  // namespace zil::ui::test
