// The main window's animation export: every open, shown window's frame range played
// together, as the preview plays it, into one animated GIF.
#include <QApplication>
#include <QCheckBox>
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "core/animation/library_animation.h"
#include "core/formats/bitmap/dib.h"
#include "core/formats/gif/gif_writer.h"
#include "core/import_export/nearest_colour.h"
#include "ui/app/busy_cursor.h"
#include "ui/app/user_dialogs.h"
#include "ui/document/library_document.h"
#include "ui/document/library_files.h"
#include "ui/library_window/library_window.h"
#include "ui/main_window/main_window.h"
#include "ui/preview/frame_timer.h"
#include "ui/preview/preview_frame.h"
#include "ui/preview/preview_widget.h"
#include "ui/widgets/spin_field.h"

namespace zil::ui {

namespace {

// Two buffers of the canvas are held while frames are drawn; a larger canvas is refused
// rather than tried (offsets reach far apart).
constexpr std::int64_t kLargestCanvasPixels = std::int64_t{1} << 26;

// One window's part of the animation: its images of the frame range, one a frame.
struct AnimationLayer {
  const ImageLibrary* library = nullptr;
  ImageRange run;
};

// Frames until the run shows its first image again: each image once, or played
// ping-pong there and back without either end twice in a row.
int CycleLength(ImageRange run, bool pingPong) {
  if (pingPong && run.Count() > 1) return 2 * (run.Count() - 1);
  return run.Count();
}

// The image of `run` in frame `frame`: shorter runs start over (or turn) as the
// preview's stepping does.
int ImageOfFrame(ImageRange run, int frame, bool pingPong) {
  const int step = frame % CycleLength(run, pingPong);
  const int back = step - (run.Count() - 1);
  return back > 0 ? run.Last - back : run.First + step;
}

// The smallest box of offset space holding every image of every run.
AnimationCanvas UnitedCanvas(const std::vector<AnimationLayer>& layers) {
  std::int64_t left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
  for (const AnimationLayer& layer : layers) {
    const AnimationCanvas c = CanvasOf(*layer.library, layer.run);
    if (c.Width == 0 || c.Height == 0) continue;
    left = any ? std::min<std::int64_t>(left, c.Left) : c.Left;
    top = any ? std::min<std::int64_t>(top, c.Top) : c.Top;
    right = any ? std::max<std::int64_t>(right, std::int64_t{c.Left} + c.Width) : std::int64_t{c.Left} + c.Width;
    bottom = any ? std::max<std::int64_t>(bottom, std::int64_t{c.Top} + c.Height) : std::int64_t{c.Top} + c.Height;
    any = true;
  }
  return AnimationCanvas{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                         static_cast<int>(bottom - top)};
}

// A colour (0x00RRGGBB) no layer's palette has and that is not black, which the
// preview keeps transparent: what is left of it after drawing is where no layer drew.
std::uint32_t UnusedColour(const std::vector<AnimationLayer>& layers) {
  std::vector<std::uint32_t> used;
  for (const AnimationLayer& layer : layers) {
    const PaletteBytes& p = layer.library->Palette;
    for (int i = 0; i < 256; ++i) used.push_back(std::uint32_t{p[i * 4 + 2]} << 16 | p[i * 4 + 1] << 8 | p[i * 4]);
  }
  std::sort(used.begin(), used.end());
  // Fewer palette colours than candidates: one of the first 8 * 256 + 1 is free.
  std::uint32_t colour = 0x00FF00FF;  // magenta first: seldom in a palette
  while (colour == 0 || std::binary_search(used.begin(), used.end(), colour)) colour = (colour + 1) & 0x00FFFFFF;
  return colour;
}

}  // namespace

void MainWindow::exportAnimationGif() {
  bool anyOpen = false;
  std::vector<AnimationLayer> layers;  // in slot order: slot 0 on top
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const LibraryWindow* window = openWindowAt(slot);
    if (window == nullptr || !window->isVisible()) continue;
    anyOpen = true;
    const FrameRange& range = window->frameRange();
    const ImageRange run{std::max(range.first(), 0), std::min(range.last(), window->document().count() - 1)};
    if (run.Count() > 0) layers.push_back({&window->document().library(), run});
  }
  if (!anyOpen) throw std::runtime_error(tr("현재 열린 창이 없습니다.").toStdString());
  if (layers.empty()) throw std::runtime_error(tr("No window has images in its frame range.").toStdString());
  const AnimationCanvas canvas = UnitedCanvas(layers);
  if (canvas.Width == 0 || canvas.Height == 0)
    throw std::runtime_error(tr("The frame ranges hold no image with pixels.").toStdString());
  if (canvas.Width > kGifLargestSide || canvas.Height > kGifLargestSide ||
      std::int64_t{canvas.Width} * canvas.Height > kLargestCanvasPixels) {
    throw std::runtime_error(tr("The images lie too far apart for one animation (%1 x %2 pixels).")
                                 .arg(canvas.Width)
                                 .arg(canvas.Height)
                                 .toStdString());
  }

  FileRequest request;
  request.Title = tr("Export animation as GIF");
  request.Filter = tr("GIF") + QStringLiteral("|*.gif");
  request.DefaultSuffix = QStringLiteral("gif");
  const QString path = Dialogs().SaveFileName(request);
  if (path.isEmpty() || !MayReplaceFiles({path})) return;

  const BusyCursor busy;
  const bool pingPong = pingPongBox_->isChecked();
  int frames = 0;
  for (const AnimationLayer& layer : layers) frames = std::max(frames, CycleLength(layer.run, pingPong));
  const int velocity = velocityField_->Value();
  const std::uint32_t background = UnusedColour(layers);
  const PreviewSettings settings{1, background | 0xFF000000u, true};

  PixelSurface frame, scratch;
  frame.setSize(canvas.Width, canvas.Height);
  Dib dib;
  AnimatedGifWriter writer(FileSystemPath(path), canvas.Width, canvas.Height, layers.front().library->Palette,
                           GifFrameDelay(AnimationFramesPerSecond(velocity)));
  std::vector<PreviewLayer> drawn(layers.size());
  for (int f = 0; f < frames; ++f) {
    for (std::size_t i = 0; i < layers.size(); ++i) {
      const ImageLibrary& library = *layers[i].library;
      const ImageEntry* entry = &library.At(ImageOfFrame(layers[i].run, f, pingPong));
      // The preview puts offset (0, 0) at its origin; the canvas puts its own corner there.
      drawn[i] = [&library, entry, canvas](Dib& into, int& px, int& py) {
        px = entry->PX - canvas.Left - kPreviewOriginX;
        py = entry->PY - canvas.Top - kPreviewOriginY;
        return BuildPreviewBitmap(library.Palette, entry, into);
      };
    }
    DrawPreviewFrame(frame, scratch, dib, settings, drawn);
    for (int y = 0; y < canvas.Height; ++y) {
      std::uint32_t* row = frame.row(y);
      for (int x = 0; x < canvas.Width; ++x) {
        if (row[x] == background) row[x] = kTransparentPixel;
      }
    }
    writer.AddTrueColourFrame(frame.row(0));
  }
  writer.Finish();
}

}  // namespace zil::ui
