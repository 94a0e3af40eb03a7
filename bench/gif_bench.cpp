// Writing an animated GIF of a run of sprites: placing each on the canvas, compressing it
// and writing the file.
#include <benchmark/benchmark.h>

#include <random>
#include <utility>
#include <vector>

#include "core/animation/library_animation.h"
#include "support/library_builders.h"
#include "support/temp_folder.h"

namespace {

constexpr int kFrames = 1000;
constexpr int kWidth = 64;
constexpr int kHeight = 96;

// 64 x 96 sprites of a few runs of colour on transparent ground, at offsets that wander a
// little, as a walking figure's frames do.
zil::ImageLibrary Sprites() {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> colour(1, 255), wander(-3, 3);
  zil::ImageLibrary doc;
  doc.Palette = zil::test_support::PatternPalette();
  doc.Reserve(kFrames);
  const std::size_t stride = static_cast<std::size_t>(zil::RowStride(kWidth));
  for (int i = 0; i < kFrames; ++i) {
    zil::ImageEntry entry =
        zil::test_support::SolidEntry(kWidth, kHeight, 0, -32 + wander(random), -96 + wander(random));
    zil::PixelBuilder pixels(entry.PixelSize(), 0);
    for (int y = 8; y < kHeight - 8; ++y) {
      const auto index = static_cast<std::uint8_t>(colour(random));
      for (int x = 16 + y % 8; x < kWidth - 16; ++x) pixels[static_cast<std::size_t>(y) * stride + x] = index;
    }
    entry.Pixels = std::move(pixels).Freeze();
    doc.Append(std::move(entry));
  }
  return doc;
}

void BM_WriteLibraryGif(benchmark::State& state) {
  const zil::ImageLibrary doc = Sprites();
  const zil::test_support::TempFolder folder;
  const std::string path = folder.Path("walk.gif");
  for (auto _ : state) zil::WriteLibraryGif(doc, zil::ImageRange::All(doc), path, 10);
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_WriteLibraryGif)->Unit(benchmark::kMillisecond);

}  // namespace
