// The layered GIF export on its own: libraries and runs, no window. Read back through
// giflib.
#include "ui/main_window/layered_gif_export.h"

#include <gtest/gtest.h>

#include <QFile>
#include <stdexcept>

#include "support/gif_reading.h"
#include "support/library_builders.h"
#include "ui/support/window_test_support.h"

namespace zil::ui::test {
namespace {

using zil::test_support::MakeLibrary;
using zil::test_support::ReadGif;

// Three images of one colour, each a row higher than the one before, at (0, 0): the frame
// shows which image it holds by how many rows are not transparent (columns are drawn to
// the row stride, rows as they are).
TEST(LayeredGifExportTest, PingPongTurnsAtTheEndsOfEachRun) {
  const ImageLibrary heights = MakeLibrary({SolidEntry(1, 1, 1), SolidEntry(1, 2, 1), SolidEntry(1, 3, 1)});
  const struct {
    bool pingPong;
    std::vector<int> heights;  // of the image in each frame
  } cases[] = {{false, {1, 2, 3}}, {true, {1, 2, 3, 2}}};
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pingPong);
    const QString path = dir.File(c.pingPong ? "bounce.gif" : "loop.gif");
    LayeredGifExport({{&heights, {0, 2}}}, c.pingPong, 5).write(path);
    ReadGif gif(QFile::encodeName(path).toStdString());
    ASSERT_TRUE(gif.Ok());
    ASSERT_EQ(gif.FrameCount(), static_cast<int>(c.heights.size()));
    for (int frame = 0; frame < gif.FrameCount(); ++frame) {
      int drawn = 0;
      for (int y = 0; y < 3; ++y) drawn += gif.Indices(frame)[y] != gif.Control(frame).TransparentColor;
      EXPECT_EQ(drawn, c.heights[static_cast<std::size_t>(frame)]) << frame;
    }
  }
}

TEST(LayeredGifExportTest, LayersWithoutPixelsWriteNothing) {
  const ImageLibrary empty = MakeLibrary({ImageEntry{}});
  TempDir dir;
  EXPECT_THROW(LayeredGifExport({}, false, 5).write(dir.File("none.gif")), std::runtime_error);
  EXPECT_THROW(LayeredGifExport({{&empty, {0, 0}}}, false, 5).write(dir.File("empty.gif")), std::runtime_error);
  EXPECT_FALSE(QFile::exists(dir.File("none.gif")));
  EXPECT_FALSE(QFile::exists(dir.File("empty.gif")));
}

}  // namespace
}  // namespace zil::ui::test
