// One whole preview frame at zoom 3 (back buffer 576 x 573) with eight open
// libraries whose current images are 200 x 200: fill, guide lines, and eight
// images built from their entries, stretched and drawn colour-keyed.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/dib.h"
#include "core/image_entry.h"
#include "ui/display/preview_widget.h"
#include "ui/preview_frame.h"

namespace {

struct Library {
  zil::PaletteBytes Palette{};
  zil::ImageEntry Entry;
};

void BM_PreviewFrame(benchmark::State& state) {
  // Each library with a palette of its own; about one pixel in eight is black.
  std::array<Library, 8> libraries;
  for (int slot = 0; slot < 8; ++slot) {
    Library& library = libraries[slot];
    for (std::size_t i = 4; i < library.Palette.size(); ++i) {
      library.Palette[i] = static_cast<std::uint8_t>(i * 7 + slot);
    }
    zil::ImageEntry& entry = library.Entry;
    entry.Width = 200;
    entry.Height = 200;
    entry.PX = static_cast<std::int16_t>(-72 + 4 * slot);  // spread over the whole preview
    entry.PY = static_cast<std::int16_t>(-96 + 4 * slot);
    zil::PixelBuilder pixels(entry.PixelSize());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      pixels[i] = static_cast<std::uint8_t>(i % 8 == 0 ? 0 : i * 13 + slot);
    }
    entry.Pixels = std::move(pixels).Freeze();
  }
  std::vector<zil::ui::PreviewLayer> layers;
  for (const Library& library : libraries) {
    layers.push_back([&library](zil::Dib& dib, int& px, int& py) {
      if (!zil::ui::BuildPreviewBitmap(library.Palette, &library.Entry, dib)) return false;
      px = library.Entry.PX;
      py = library.Entry.PY;
      return true;
    });
  }

  zil::ui::PixelSurface back, scratch;
  back.setSize(576, 573);
  zil::Dib dib;
  const zil::ui::PreviewSettings settings{3, zil::ui::kPreviewBlue, false};
  for (auto _ : state) {
    zil::ui::DrawPreviewFrame(back, scratch, dib, settings, layers);
    benchmark::DoNotOptimize(back.row(0));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PreviewFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
