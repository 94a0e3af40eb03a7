// Sprite sheets written and read back, and a whole library redrawn in another palette:
// the work an artist waits for when moving a run of sprites between tools.
#include <benchmark/benchmark.h>

#include <utility>

#include "core/edits/palette_remap.h"
#include "core/formats/sprite_sheet/sprite_sheet.h"
#include "support/library_builders.h"
#include "support/temp_folder.h"

namespace {

// `count` sprites of 64 x 96 pixels with varied pixels, at bottom-centre offsets.
zil::ImageLibrary Sprites(int count, int width = 64, int height = 96) {
  zil::ImageLibrary doc;
  doc.Palette = zil::test_support::PatternPalette();
  doc.Reserve(count);
  for (int i = 0; i < count; ++i) doc.Append(zil::test_support::MakeEntry(width, height, -width / 2, -height, i));
  return doc;
}

void BM_WriteSpriteSheet(benchmark::State& state) {
  const zil::ImageLibrary doc = Sprites(static_cast<int>(state.range(0)));
  const zil::test_support::TempFolder folder;
  for (auto _ : state) zil::WriteSpriteSheet(doc, zil::ImageRange::All(doc), folder.Path("walk.png"));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteSpriteSheet)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ImportSpriteSheet(benchmark::State& state) {
  const zil::ImageLibrary doc = Sprites(static_cast<int>(state.range(0)));
  const zil::test_support::TempFolder folder;
  zil::WriteSpriteSheet(doc, zil::ImageRange::All(doc), folder.Path("walk.png"));
  for (auto _ : state) {
    zil::ImageLibrary back;
    zil::ImportSpriteSheet(back, folder.Path("walk.json"), 0);
    benchmark::DoNotOptimize(back.Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImportSpriteSheet)->Arg(1000)->Unit(benchmark::kMillisecond);

// A hundred thousand small frames redrawn in a palette whose colours all differ.
void BM_RemapLibrary(benchmark::State& state) {
  const zil::ImageLibrary doc = Sprites(static_cast<int>(state.range(0)), 32, 48);
  zil::PaletteColours colours;
  colours.Count = 256;
  colours.Colours = zil::test_support::PatternPalette(29, 5);
  for (auto _ : state) benchmark::DoNotOptimize(zil::RemappedLibrary(doc, colours).Changed.size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RemapLibrary)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
