// A run of a library's images written as an animated GIF and read back through giflib.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/animation/library_animation.h"
#include "core/formats/gif/gif_writer.h"
#include "support/gif_reading.h"
#include "support/library_builders.h"
#include "support/temp_folder.h"

namespace zil {
namespace {

using test_support::EntryFromRows;
using test_support::ReadGif;

// Each test writes anim.gif inside its own temporary folder, so RefusalsWriteNoFile can demand
// that folder stays empty.
class GifLibraryTest : public ::testing::Test {
 protected:
  std::string Path() const { return folder_.Path("anim.gif"); }
  test_support::TempFolder folder_;
};

// EntryFromRows with the bytes that pad each row to its stride set to 77, which must never show.
ImageEntry PaddedEntry(const std::vector<std::vector<std::uint8_t>>& rows, int px, int py) {
  // The rows from EntryFromRows are replaced with a buffer filled with 77; only the image bytes
  // are copied back, so every padding byte keeps 77.
  ImageEntry entry = EntryFromRows(rows, px, py);
  PixelBuilder pixels(entry.PixelSize(), 77);
  const std::size_t stride = static_cast<std::size_t>(RowStride(entry.Width));
  for (std::size_t y = 0; y < rows.size(); ++y)
    std::copy(rows[y].begin(), rows[y].end(), &pixels[(rows.size() - 1 - y) * stride]);
  entry.Pixels = std::move(pixels).Freeze();
  return entry;
}

// Records what the writer reports: the range given to ProgressBegin, the sum of every step and how
// many times ProgressEnd is called.
struct CountingProgress : ProgressHooks {
  void ProgressBegin(int min, int max) override { range = {min, max}; }
  void ProgressStep(int delta) override { steps += delta; }
  void ProgressEnd() override { ++ends; }
  std::pair<int, int> range{};
  int steps = 0;
  int ends = 0;
};

TEST_F(GifLibraryTest, FramesShowEachImageAtItsOffsetsOnTheCanvasOfTheRun) {
  // Width 3 is stored with a row of 4: the padding byte must not show.
  const ImageEntry up = PaddedEntry({{1, 2, 3}, {4, 5, 6}}, -3, -5);  // upright rows, top first
  const ImageEntry down = PaddedEntry({{7, 0}, {0, 8}, {9, 9}}, 4, 1);
  // Image 0 sits far out at 500, 500 and image 3 has no pixels. The run {1, 3} includes both its
  // ends, so it holds three images.
  ImageLibrary doc = test_support::MakeLibrary({test_support::SolidEntry(8, 8, 99, 500, 500), up, down, ImageEntry{}});
  CountingProgress progress;
  // At 4 frames a second each frame lasts 100 / 4 = 25 hundredths, the delay checked below.
  WriteLibraryGif(doc, {1, 3}, Path(), 4, &progress);
  EXPECT_EQ(progress.range, std::make_pair(1, 3));
  // Three images in the run give three steps of 1.
  EXPECT_EQ(progress.steps, 3);
  EXPECT_EQ(progress.ends, 1);

  ReadGif gif(Path());
  ASSERT_TRUE(gif.Ok());
  // From PX -3 to 4 + 2 and from PY -5 to 1 + 3; the image outside the run takes no room.
  ASSERT_EQ(gif.File().SWidth, 9);
  ASSERT_EQ(gif.File().SHeight, 9);
  ASSERT_EQ(gif.FrameCount(), 3);
  EXPECT_TRUE(gif.LoopsForever());
  EXPECT_EQ(gif.Control(0).DelayTime, 25);

  std::vector<std::uint8_t> expected(81, 0);
  // Copies the rows onto the 9-wide canvas at column x and row y, at index (y + r) * 9 + x + c.
  const auto place = [&](std::vector<std::uint8_t>& canvas, int x, int y, std::vector<std::vector<int>> rows) {
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        canvas[(y + r) * 9 + x + c] = static_cast<std::uint8_t>(rows[r][c]);
  };
  std::vector<std::uint8_t> first = expected, second = expected;
  // up at PX -3, PY -5 lands at canvas 0, 0; down at 4, 1 lands at 4 - -3 = 7 and 1 - -5 = 6.
  place(first, 0, 0, {{1, 2, 3}, {4, 5, 6}});
  place(second, 7, 6, {{7, 0}, {0, 8}, {9, 9}});
  EXPECT_EQ(gif.Indices(0), first);
  EXPECT_EQ(gif.Indices(1), second);
  EXPECT_EQ(gif.Indices(2), expected);  // an empty image: nothing drawn

  for (int index : {0, 1, 9, 255}) {
    const std::size_t at = static_cast<std::size_t>(index) * 4;
    // The palette holds 4 bytes per colour; the expected value puts byte 2 high, byte 1 in the
    // middle and byte 0 low.
    const std::uint32_t bgr =
        (std::uint32_t{doc.Palette[at + 2]} << 16) | (std::uint32_t{doc.Palette[at + 1]} << 8) | doc.Palette[at];
    EXPECT_EQ(gif.Colour(0, index), bgr) << index;
  }
}

TEST_F(GifLibraryTest, RefusalsWriteNoFile) {
  const ImageLibrary empties = test_support::MakeLibrary({ImageEntry{}, ImageEntry{}});
  // From PX -32768 to 32767 + 4: wider than a GIF can be.
  const ImageLibrary wide =
      test_support::MakeLibrary({test_support::SolidEntry(4, 1, 1, -32768), test_support::SolidEntry(4, 1, 1, 32767)});
  const ImageLibrary one = test_support::MakeLibrary({test_support::SolidEntry(4, 4)});
  const struct {
    const char* what;
    std::function<void()> write;
    const char* mention;
  } cases[] = {
      {"all empty", [&] { WriteLibraryGif(empties, ImageRange::All(empties), Path(), 10); }, "empty"},
      {"too wide", [&] { WriteLibraryGif(wide, ImageRange::All(wide), Path(), 10); }, "65535"},
      {"fps 0", [&] { WriteLibraryGif(one, ImageRange::All(one), Path(), 0); }, "frame rate"},
      {"fps 101", [&] { WriteLibraryGif(one, ImageRange::All(one), Path(), 101); }, "frame rate"},
      {"fps 51", [&] { WriteLibraryGif(one, ImageRange::All(one), Path(), 51); }, "1 to 50 frames a second"},
      {"beyond",
       [&] {
         // Range {0, 1} asks for index 1, but the library has only image 0.
         WriteLibraryGif(one, {0, 1}, Path(), 10);
       },
       "beyond"},
      {"no images",
       [&] {
         // The first index comes after the last, so the run holds no images.
         WriteLibraryGif(one, {1, 0}, Path(), 10);
       },
       "no images"},
  };
  for (const auto& refusal : cases) {
    SCOPED_TRACE(refusal.what);
    try {
      refusal.write();
      ADD_FAILURE() << "written";
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find(refusal.mention), std::string::npos) << error.what();
    }
    // Checked after every case: a refused write must not leave even a partial file.
    EXPECT_TRUE(std::filesystem::is_empty(folder_.Root()));
  }
}

// Read back, every frame of the fastest rate shows for 2 hundredths, the least delay
// players honour.
TEST_F(GifLibraryTest, TheFastestRateWritesTheLeastDelayPlayersHonour) {
  const ImageLibrary doc = test_support::MakeLibrary(
      {test_support::SolidEntry(4, 4, 1), test_support::SolidEntry(4, 4, 2), test_support::SolidEntry(4, 4, 3)});
  // At the highest rate allowed, 100 / 50 gives the 2-hundredth delay expected below.
  WriteLibraryGif(doc, ImageRange::All(doc), Path(), kGifHighestFps);
  ReadGif gif(Path());
  ASSERT_TRUE(gif.Ok());
  ASSERT_EQ(gif.FrameCount(), 3);
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(gif.Control(frame).DelayTime, 2) << frame;
}

}  // namespace
}  // namespace zil
