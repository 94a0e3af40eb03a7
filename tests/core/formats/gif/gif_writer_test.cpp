// The animated GIF encoder and its true-colour frames, read back through giflib.
#include "core/formats/gif/gif_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/import_export/nearest_colour.h"
#include "support/gif_reading.h"
#include "support/library_builders.h"
#include "support/temp_folder.h"

namespace zil {
namespace {

using test_support::ReadGif;

// Palette entries are four bytes in blue, green, red order; bytes {0x10, 0x20, 0x30} pack to
// 0x302010, the form read back from the file.
std::uint32_t PaletteColour(const PaletteBytes& palette, int index) {
  const std::size_t at = static_cast<std::size_t>(index) * 4;
  return (std::uint32_t{palette[at + 2]} << 16) | (std::uint32_t{palette[at + 1]} << 8) | palette[at];
}

// Players show a delay under 2 hundredths as 10: no rate gives one.
TEST(GifFrameDelayTest, RoundsHundredthsAndRefusesOtherRates) {
  // Each delay is 100 / fps rounded: 3 gives 33.3 to 33, 8 gives 12.5 to 13 and 40 gives 2.5 to 3,
  // so halves round up.
  const std::pair<int, int> cases[] = {{1, 100}, {3, 33}, {7, 14}, {8, 13}, {10, 10},
                                       {30, 3},  {40, 3}, {41, 2}, {50, 2}};
  for (const auto& [fps, delay] : cases) EXPECT_EQ(GifFrameDelay(fps), delay) << fps;
  // Zero, negative rates and any rate above 50 are refused.
  for (int fps : {0, -1, 51, 100, 101}) EXPECT_THROW(GifFrameDelay(fps), Error) << fps;
}

TEST(GifFrameDelayTest, FasterRatesAreWrittenAsFastAsPlayersPlay) {
  // Requested rates are clamped to 1 to 50: -5 gives 1 and 1000 gives 50.
  const std::pair<int, int> cases[] = {{-5, 1}, {0, 1}, {1, 1}, {10, 10}, {50, 50}, {51, 50}, {100, 50}, {1000, 50}};
  for (const auto& [asked, written] : cases) EXPECT_EQ(PlayableGifFps(asked), written) << asked;
}

class GifWriterTest : public ::testing::Test {
 protected:
  std::string Path() const { return folder_.Path("out.gif"); }
  test_support::TempFolder folder_;
  PaletteBytes palette_ = test_support::PatternPalette();
};

TEST_F(GifWriterTest, FramesLoopForeverAreClearedAndKeepTheirIndicesAndColours) {
  // Five by three indices, including 255 and 254, so the highest palette entries must survive.
  const std::vector<std::uint8_t> first = {0, 1, 2, 3, 4, 5, 255, 254, 0, 0, 7, 8, 9, 10, 11};  // 5 x 3
  const std::vector<std::uint8_t> second = {0, 1, 2, 3, 0, 0, 1, 2, 3, 0, 0, 1, 2, 3, 0};
  const std::vector<std::uint32_t> local = {0x000000, 0x102030, 0xFFEEDD, 0x00FF00};
  {
    AnimatedGifWriter writer(Path(), 5, 3, palette_, 7);
    writer.AddFrame(first.data());
    writer.AddFrame(second.data(), local);
    // Finish is needed for a file to appear, as the unfinished writer below shows.
    writer.Finish();
  }
  const test_support::Bytes bytes = test_support::ReadAll(Path());
  ASSERT_GE(bytes.size(), 6u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");  // the extensions need 89a
  ReadGif gif(Path());
  ASSERT_TRUE(gif.Ok());
  EXPECT_EQ(gif.File().SWidth, 5);
  EXPECT_EQ(gif.File().SHeight, 3);
  ASSERT_EQ(gif.FrameCount(), 2);
  EXPECT_TRUE(gif.LoopsForever());
  for (int frame = 0; frame < 2; ++frame) {
    const GraphicsControlBlock control = gif.Control(frame);
    // The delay of 7 comes from the constructor's last argument and is written on each frame.
    EXPECT_EQ(control.DelayTime, 7);
    EXPECT_EQ(control.DisposalMode, DISPOSE_BACKGROUND);
    EXPECT_EQ(control.TransparentColor, 0);
  }
  EXPECT_EQ(gif.Indices(0), first);
  EXPECT_EQ(gif.Indices(1), second);
  // A few indices, including the top two, are checked against the constructor's palette.
  for (int index : {1, 2, 254, 255}) EXPECT_EQ(gif.Colour(0, index), PaletteColour(palette_, index)) << index;
  // The second frame's own colour table must hold exactly the four colours passed with it.
  for (int index = 0; index < 4; ++index) EXPECT_EQ(gif.Colour(1, index), local[index]) << index;
}

TEST_F(GifWriterTest, RefusedOrUnfinishedAnimationsWriteNothing) {
  // Zero sizes and 65536, one past the 16-bit size fields of a GIF, must throw from the
  // constructor.
  for (const auto& [width, height] : {std::pair{0, 1}, {1, 0}, {65536, 1}, {1, 65536}}) {
    EXPECT_THROW(AnimatedGifWriter(Path(), width, height, palette_, 10), Error) << width << " x " << height;
  }
  {
    AnimatedGifWriter writer(Path(), 2, 2, palette_, 10);
    const std::uint8_t pixels[4] = {1, 2, 3, 4};
    writer.AddFrame(pixels);
  }
  // A writer destroyed without Finish leaves neither the file nor anything else in the folder.
  EXPECT_FALSE(std::filesystem::exists(Path()));
  EXPECT_TRUE(std::filesystem::is_empty(folder_.Root()));
}

TEST_F(GifWriterTest, AFolderInTheWayIsToldBeforeAnyFrame) {
  // A directory at the output path must make the constructor throw, naming that path.
  std::filesystem::create_directory(Path());
  try {
    AnimatedGifWriter writer(Path(), 2, 2, palette_, 10);
    FAIL() << "a folder was taken for a file";
  } catch (const FileWriteError& error) {
    EXPECT_NE(std::string(error.what()).find(Path()), std::string::npos) << error.what();
  }
}

TEST_F(GifWriterTest, TrueColourFramesKeepFewColoursExactlyAndMapManyToTheFallback) {
  constexpr int kWidth = 20, kHeight = 16;  // 320 pixels: room for more than 255 colours
  std::vector<std::uint32_t> few(kWidth * kHeight, kTransparentPixel);
  const std::vector<std::uint32_t> colours = {0x123456, 0xFEDCBA, 0x000001};
  // Every third pixel gets one of three colours and the rest stay transparent, so the frame needs
  // only a few colours.
  for (std::size_t i = 0; i < few.size(); i += 3) few[i] = colours[i / 3 % colours.size()];
  std::vector<std::uint32_t> many(kWidth * kHeight);
  // Multiples of 0x010305 give the 320 pixels well over 255 colours.
  for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<std::uint32_t>(i * 0x010305u);
  many[5] = kTransparentPixel;
  {
    AnimatedGifWriter writer(Path(), kWidth, kHeight, palette_, 10);
    writer.AddTrueColourFrame(few.data());
    writer.AddTrueColourFrame(many.data());
    writer.Finish();
  }
  ReadGif gif(Path());
  ASSERT_TRUE(gif.Ok());
  ASSERT_EQ(gif.FrameCount(), 2);

  ASSERT_NE(gif.Frame(0).ImageDesc.ColorMap, nullptr);
  const std::vector<std::uint8_t> exact = gif.Indices(0);
  for (std::size_t i = 0; i < few.size(); ++i) {
    if (few[i] == kTransparentPixel) {
      // Transparent pixels go to index 0, and every other pixel must use another index whose
      // colour matches exactly.
      EXPECT_EQ(exact[i], 0) << i;
    } else {
      EXPECT_NE(exact[i], 0) << i;
      EXPECT_EQ(gif.Colour(0, exact[i]), few[i]) << i;
    }
  }

  // No local table: the frame falls back to the constructor's palette, with each pixel mapped to
  // its nearest colour.
  EXPECT_EQ(gif.Frame(1).ImageDesc.ColorMap, nullptr);
  NearestColourMap nearest(palette_);
  const std::vector<std::uint8_t> mapped = gif.Indices(1);
  for (std::size_t i = 0; i < many.size(); ++i) {
    EXPECT_EQ(mapped[i], many[i] == kTransparentPixel ? 0 : nearest.Search(many[i])) << i;
  }
}

TEST(TrueColourIndexerTest, TheTwoHundredFiftySixthColourTurnsToTheFallback) {
  TrueColourIndexer indexer(test_support::PatternPalette());
  std::vector<std::uint32_t> pixels;
  for (std::uint32_t c = 0; c < 255; ++c) pixels.push_back(c * 0x10101u);
  pixels.push_back(kTransparentPixel);
  indexer.Prepare(pixels.data(), pixels.size());
  // Index 0 is kept for transparent pixels, so 255 colours fill all 256 entries.
  EXPECT_EQ(indexer.LocalColours().size(), 256u);  // entry 0 and 255 colours
  pixels.push_back(0xABCDEF);
  // Prepare works again on the longer list; one more colour needs a 257th entry, so the local
  // table comes back empty.
  indexer.Prepare(pixels.data(), pixels.size());
  EXPECT_TRUE(indexer.LocalColours().empty());
}

}  // namespace
}  // namespace zil
