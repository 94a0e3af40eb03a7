// Drawing speed of bitmaps: the preview (eight 200 x 200 pictures at zoom 3)
// and a grid paint (about a thousand 48 x 32 cells, each a new bitmap).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/formats/bitmap/dib.h"

namespace {

// Each of the 1024 entries gets its index times 7, cut to a byte: entry 40 gets 280, which is
// stored as 24.
zil::ColorTable BenchColors() {
  zil::ColorTable colors{};
  for (std::size_t i = 0; i < 1024; ++i) colors[i] = static_cast<std::uint8_t>(i * 7);
  return colors;
}

// The size and colours are set before the pixel pointer is taken. The fill covers RowBytes() times
// the height, so every byte of each row as RowBytes counts it gets i times 13 mod 256.
void FillPicture(zil::Dib& dib, int width, int height, const zil::ColorTable& colors) {
  dib.ChangeWidth(width);
  dib.ChangeHeight(height);
  dib.Colors = colors;
  dib.ApplyColors();
  std::uint8_t* pixels = dib.PixelBuffer();
  for (int i = 0; i < dib.RowBytes() * height; ++i) pixels[i] = static_cast<std::uint8_t>(i * 13);
}

void BM_PreviewEightPicturesZoom3(benchmark::State& state) {
  const zil::ColorTable colors = BenchColors();
  zil::Dib pictures[8];
  for (auto& picture : pictures) FillPicture(picture, 200, 200, colors);
  // The largest destination, picture 7 at Rect{28, 28, 628, 628}, still lies inside this 640 x 640
  // surface.
  std::vector<std::uint32_t> surface(640 * 640);
  zil::DrawTarget target{surface.data(), 640, 640, 640};
  for (auto _ : state) {
    // Each 200 x 200 picture is drawn 600 x 600 (zoom 3). Each one is moved 4 pixels further than
    // the last, so the eight overlap.
    for (int i = 0; i < 8; ++i) pictures[i].DrawStretched(target, zil::Rect{i * 4, i * 4, i * 4 + 600, i * 4 + 600});
    // Reading the surface here keeps the draws from being dropped as unused work.
    benchmark::DoNotOptimize(surface.data());
  }
}
BENCHMARK(BM_PreviewEightPicturesZoom3)->Unit(benchmark::kMicrosecond);

void BM_GridPaintThousandCells(benchmark::State& state) {
  const zil::ColorTable colors = BenchColors();
  // The same 48 x 32 pixels go into every cell, with byte i holding i mod 256.
  std::vector<std::uint8_t> entry(48 * 32);
  for (std::size_t i = 0; i < entry.size(); ++i) entry[i] = static_cast<std::uint8_t>(i);
  std::vector<std::uint32_t> surface(1600 * 1000);
  zil::DrawTarget target{surface.data(), 1600, 1000, 1600};
  for (auto _ : state) {
    for (int cell = 0; cell < 1000; ++cell) {
      zil::Dib dib;  // one new bitmap per cell, as the grid paints
      dib.ChangeWidth(48);
      dib.ChangeHeight(32);
      dib.Colors = colors;
      dib.ApplyColors();
      std::copy(entry.begin(), entry.end(), dib.PixelBuffer());
      // Cells run 32 to a row, 50 wide and 32 high: cell 33 lands in column 1 and row 1, at left
      // 50 and top 32.
      const int left = (cell % 32) * 50, top = (cell / 32) * 32;
      // The 48 pixel wide bitmap is stretched to the 50 pixel cell, and its height stays 32.
      dib.DrawStretched(target, zil::Rect{left, top, left + 50, top + 32});
    }
    benchmark::DoNotOptimize(surface.data());
  }
}
BENCHMARK(BM_GridPaintThousandCells)->Unit(benchmark::kMicrosecond);

}  // namespace
