// One full paint of an image list window's grid: 1600 x 1000 pixels of 48 x 32 cells
// (about a thousand in view), each cell building its own bitmap, for libraries of
// 100, 20,000 and 100,000 images. Only the cells in view cost anything, so the time
// must not grow with the library.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "core/document/image_entry.h"
#include "qt_application.h"
#include "ui/document/library_document.h"
#include "ui/library_window/library_window.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/image_grid.h"

namespace {

zil::ImageEntry BenchEntry(int index) {
  zil::ImageEntry entry;
  entry.Width = 48;
  entry.Height = 32;
  zil::PixelBuilder pixels(entry.PixelSize());
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7 + index);
  entry.Pixels = std::move(pixels).Freeze();
  return entry;
}

void BM_GridPaint(benchmark::State& state) {
  zil::bench::EnsureApplication();
  zil::ui::MainWindow main;
  zil::ui::LibraryWindow& window = *main.windowAt(0);
  const int count = static_cast<int>(state.range(0));
  std::vector<zil::ImageEntry> entries;
  entries.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) entries.push_back(BenchEntry(i));
  window.document().appendEntries(std::move(entries));
  zil::PaletteBytes palette{};
  for (std::size_t i = 0; i < zil::kPaletteBytes; ++i) palette[i] = static_cast<std::uint8_t>(i * 3);
  window.document().replacePalette(palette);

  // A grid whose viewport is 1600 x 1000 (the hidden window does not lay it out).
  zil::ui::ImageGrid& grid = *window.findChild<zil::ui::ImageGrid*>(QStringLiteral("ImgGrid"));
  const int frame = grid.width() - grid.viewport()->width();
  grid.resize(1600 + frame, 1000 + frame);
  window.updateGridSize();
  grid.SelectCells(2, 1, 9, 3);  // some cells framed, some highlighted

  QImage image(1600, 1000, QImage::Format_RGB32);
  for (auto _ : state) {
    grid.PaintInto(image, image.rect());
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["columns"] = grid.ColCount();
  state.counters["cells_in_view"] =
      grid.ColCount() * ((1000 + grid.DefaultRowHeight()) / (grid.DefaultRowHeight() + 1));
}
BENCHMARK(BM_GridPaint)->Arg(20000)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
