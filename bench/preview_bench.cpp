// One whole preview frame at zoom 3 (back buffer 576 x 573) with eight open
// libraries whose current images are 200 x 200: fill, guide lines, and eight
// images built from their entries, stretched and drawn colour-keyed; then the same
// with the onion skin of the edited library on, three frames before and three after.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/document/image_entry.h"
#include "core/formats/bitmap/dib.h"
#include "ui/preview/onion_skin.h"
#include "ui/preview/preview_frame.h"
#include "ui/preview/preview_widget.h"

namespace {

struct Library {
  zil::PaletteBytes Palette{};
  zil::ImageEntry Entry;
};

zil::ImageEntry MakeEntry(int seed) {
  zil::ImageEntry entry;
  entry.Width = 200;
  entry.Height = 200;
  entry.PX = static_cast<std::int16_t>(-72 + 4 * seed);  // spread over the whole preview
  entry.PY = static_cast<std::int16_t>(-96 + 4 * seed);
  zil::PixelBuilder pixels(entry.PixelSize());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = static_cast<std::uint8_t>(i % 8 == 0 ? 0 : i * 13 + seed);
  }
  entry.Pixels = std::move(pixels).Freeze();
  return entry;
}

zil::ui::PreviewLayer EntryLayer(const zil::PaletteBytes& palette, const zil::ImageEntry& entry) {
  return [&palette, &entry](zil::Dib& dib, int& px, int& py) {
    if (!zil::ui::BuildPreviewBitmap(palette, &entry, dib)) return false;
    px = entry.PX;
    py = entry.PY;
    return true;
  };
}

void DrawFrames(benchmark::State& state, int onionDepth) {
  // Each library with a palette of its own; about one pixel in eight is black.
  std::array<Library, 8> libraries;
  for (int slot = 0; slot < 8; ++slot) {
    Library& library = libraries[slot];
    for (std::size_t i = 4; i < library.Palette.size(); ++i) {
      library.Palette[i] = static_cast<std::uint8_t>(i * 7 + slot);
    }
    library.Entry = MakeEntry(slot);
  }
  // The edited library, slot 0, holds its current image amid three frames each side.
  std::vector<zil::ImageEntry> neighbours;
  for (int i = 0; i < 7; ++i) neighbours.push_back(MakeEntry(i + 8));

  zil::ui::PixelSurface back, scratch;
  back.setSize(576, 573);
  zil::Dib dib;
  const zil::ui::PreviewSettings settings{3, zil::ui::kPreviewBlue, false};
  std::array<zil::PaletteBytes, 2 * zil::ui::kMaxOnionDepth> onionPalettes;
  for (auto _ : state) {
    // Built per frame as the main window builds them.
    std::vector<zil::ui::PreviewLayer> layers;
    for (const Library& library : libraries) layers.push_back(EntryLayer(library.Palette, library.Entry));
    if (onionDepth > 0) {
      const std::vector<zil::ui::OnionFrame> frames = zil::ui::OnionFrames(3, 7, onionDepth);
      std::size_t n = 0;
      for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame, ++n) {
        onionPalettes[n] = zil::ui::OnionPalette(libraries[0].Palette, frame->distance, settings.backColor);
        layers.push_back(EntryLayer(onionPalettes[n], neighbours[static_cast<std::size_t>(frame->index)]));
      }
    }
    zil::ui::DrawPreviewFrame(back, scratch, dib, settings, layers);
    benchmark::DoNotOptimize(back.row(0));
    benchmark::ClobberMemory();
  }
}

void BM_PreviewFrame(benchmark::State& state) { DrawFrames(state, 0); }
BENCHMARK(BM_PreviewFrame)->Unit(benchmark::kMicrosecond);

void BM_PreviewFrameOnionSkin(benchmark::State& state) { DrawFrames(state, 3); }
BENCHMARK(BM_PreviewFrameOnionSkin)->Unit(benchmark::kMicrosecond);

}  // namespace
