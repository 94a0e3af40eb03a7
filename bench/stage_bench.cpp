// The stage at 1600 x 1000 view pixels, zoom 8, eight open libraries whose current images
// are 256 x 256 and all cover the view (about one pixel in eight black): one whole frame
// (the layers, the pixel grid, the cross and every layer's box), and one step of a drag
// (the edited image moved one pixel through its document, then the frame drawn again).
// Targets: a frame under 4 ms, a drag step under 2 ms without copying library pixels.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <array>
#include <cstdint>
#include <memory>

#include "core/document/image_entry.h"
#include "qt_application.h"
#include "ui/document/library_document.h"
#include "ui/stage/image_drag.h"
#include "ui/stage/stage_painter.h"
#include "ui/stage/stage_scene.h"
#include "ui/stage/stage_viewport.h"

namespace {

constexpr int kSlots = 8;

zil::ImageEntry StageEntry(int slot) {
  zil::ImageEntry entry;
  entry.Width = 256;
  entry.Height = 256;
  entry.PX = static_cast<std::int16_t>(-60 - 4 * slot);  // each covers the whole view
  entry.PY = static_cast<std::int16_t>(-80 - 4 * slot);
  zil::PixelBuilder pixels(entry.PixelSize());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = static_cast<std::uint8_t>(i % 8 == 0 ? 0 : i * 13 + static_cast<std::size_t>(slot));
  }
  entry.Pixels = std::move(pixels).Freeze();
  return entry;
}

// Eight documents of one image each, with palettes of their own (index 0 black), and the
// stage's view of them: zoom 8, the origin a third into the view.
struct StageBench {
  std::array<std::unique_ptr<zil::ui::LibraryDocument>, kSlots> documents;
  zil::ui::StageViewport view;
  zil::ui::StageScene scene;
  zil::ui::StageMarks marks{true, false};
  QImage frame{1600, 1000, QImage::Format_RGB32};

  StageBench() {
    zil::bench::EnsureApplication();
    for (int slot = 0; slot < kSlots; ++slot) {
      auto document = std::make_unique<zil::ui::LibraryDocument>();
      zil::PaletteBytes palette{};
      for (std::size_t i = 4; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i * 7 + slot);
      document->replacePalette(palette);
      std::vector<zil::ImageEntry> entries;
      entries.push_back(StageEntry(slot));
      document->appendEntries(std::move(entries));
      documents[static_cast<std::size_t>(slot)] = std::move(document);
    }
    view.zoomAbout(QPoint(0, 0), 8);
    view.setOrigin(QPoint(533, 333));
  }

  zil::ui::SlotImages slotImages() const {
    return [this](int slot) { return zil::ui::SlotImage{documents[static_cast<std::size_t>(slot)].get(), 0}; };
  }

  // Collected and drawn as the stage's view paints.
  void paint() {
    scene.collect(kSlots, slotImages(), 0, zil::ui::StageLook{});
    zil::ui::PaintStage(frame, view, scene, marks);
    benchmark::DoNotOptimize(frame.constBits());
    benchmark::ClobberMemory();
  }
};

void BM_StageFrame(benchmark::State& state) {
  StageBench bench;
  for (auto _ : state) bench.paint();
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond);

// The edited image goes one pixel on each step, never back where it began; its pixel block
// is the library's own throughout (a copy would show as another block).
void BM_StageDragStep(benchmark::State& state) {
  StageBench bench;
  zil::ui::LibraryDocument& document = *bench.documents[0];
  const std::uint8_t* pixels = document.entryAt(0)->Pixels.data();
  zil::ui::ImageDrag drag;
  drag.begin(&document, 0);
  int step = 0;
  for (auto _ : state) {
    drag.moveTo(QPoint(++step % 200 + 1, 0));
    bench.paint();
  }
  drag.end();
  if (document.entryAt(0)->Pixels.data() != pixels) state.SkipWithError("the drag copied the library's pixels");
  if (document.history().count() != 1) state.SkipWithError("the drag left more than one step");
}
BENCHMARK(BM_StageDragStep)->Unit(benchmark::kMicrosecond);

}  // namespace
