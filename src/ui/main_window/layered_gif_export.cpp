/*
 * Exports the frame ranges of the shown library windows as one animated GIF. Each window with
 * images in its range becomes a layer, and every GIF frame draws each layer's image for that frame
 * onto one canvas wide enough for all of their offsets. ofShownWindows gathers the layers,
 * checkedCanvas refuses empty or oversized canvases, run asks for a path and write draws and
 * encodes the frames. Drawing uses a background colour that is in no palette and is not black, so
 * the pixels no layer drew can be told apart.
 */
#include "ui/main_window/layered_gif_export.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "core/animation/frame_cycle.h"
#include "core/formats/bitmap/dib.h"
#include "core/formats/gif/gif_writer.h"
#include "core/import_export/nearest_colour.h"
#include "ui/app/busy_cursor.h"
#include "ui/app/user_dialogs.h"
#include "ui/document/library_document.h"
#include "ui/document/library_files.h"
#include "ui/library_window/library_window.h"
#include "ui/preview/frame_timer.h"
#include "ui/preview/pixel_surface.h"
#include "ui/preview/preview_frame.h"

namespace zil::ui {

namespace {

// Two buffers of the canvas are held while frames are drawn; a larger canvas is refused
// rather than tried (offsets reach far apart).
constexpr std::int64_t kLargestCanvasPixels = std::int64_t{1} << 26;

// A colour (0x00RRGGBB) no layer's palette has and that is not black, which the
// preview keeps transparent: what is left of it after drawing is where no layer drew.
std::uint32_t UnusedColour(const std::vector<AnimationLayer>& layers) {
  // Each palette entry is four bytes; the third byte goes to the top, so entries pack as
  // 0x00RRGGBB like the candidates.
  std::vector<std::uint32_t> used;
  for (const AnimationLayer& layer : layers) {
    const PaletteBytes& p = layer.Library->Palette;
    for (int i = 0; i < 256; ++i) used.push_back(std::uint32_t{p[i * 4 + 2]} << 16 | p[i * 4 + 1] << 8 | p[i * 4]);
  }
  std::sort(used.begin(), used.end());
  // Fewer palette colours than candidates: one of the first 8 * 256 + 1 is free.
  std::uint32_t colour = 0x00FF00FF;  // magenta first: seldom in a palette
  while (colour == 0 || std::binary_search(used.begin(), used.end(), colour)) colour = (colour + 1) & 0x00FFFFFF;
  return colour;
}

std::vector<ImageRange> RunsOf(const std::vector<AnimationLayer>& layers) {
  std::vector<ImageRange> runs;
  for (const AnimationLayer& layer : layers) runs.push_back(layer.Run);
  return runs;
}

}  // namespace

LayeredGifExport::LayeredGifExport(std::vector<AnimationLayer> layers, bool pingPong, int velocity)
    : layers_(std::move(layers)), pingPong_(pingPong), velocity_(velocity) {}

LayeredGifExport LayeredGifExport::ofShownWindows(const SlotModel<LibraryWindow>& slotModel, bool pingPong,
                                                  int velocity) {
  // This flag separates having no shown window, which is an error here, from shown windows whose
  // ranges are empty, which checkedCanvas reports.
  bool anyShown = false;
  std::vector<AnimationLayer> layers;  // in slot order: slot 0 on top
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const LibraryWindow* window = slotModel.openAt(slot);
    if (window == nullptr || !window->isVisible()) continue;
    anyShown = true;
    const FrameRange& range = window->frameRange();
    // The range is cut to the document's images: a range of 2..9 over 6 images gives 2..5. A range
    // past the images gives a run whose Count is not positive, and that window adds no layer.
    const ImageRange run{std::max(range.first(), 0), std::min(range.last(), window->document().count() - 1)};
    if (run.Count() > 0) layers.push_back({&window->document().library(), run});
  }
  if (!anyShown) throw std::runtime_error(tr("현재 열린 창이 없습니다.").toStdString());
  return LayeredGifExport(std::move(layers), pingPong, velocity);
}

AnimationCanvas LayeredGifExport::checkedCanvas() const {
  if (layers_.empty()) throw std::runtime_error(tr("No window has images in its frame range.").toStdString());
  const AnimationCanvas canvas = UnitedCanvas(layers_);
  if (canvas.Width == 0 || canvas.Height == 0)
    throw std::runtime_error(tr("The frame ranges hold no image with pixels.").toStdString());
  // The area rule allows up to 2^26 pixels: 8192 x 8192 passes it and 8192 x 8193 does not.
  if (canvas.Width > kGifLargestSide || canvas.Height > kGifLargestSide ||
      std::int64_t{canvas.Width} * canvas.Height > kLargestCanvasPixels) {
    throw std::runtime_error(tr("The images lie too far apart for one animation (%1 x %2 pixels).")
                                 .arg(canvas.Width)
                                 .arg(canvas.Height)
                                 .toStdString());
  }
  return canvas;
}

void LayeredGifExport::run() const {
  // The check runs before the dialog, so a canvas that cannot be exported is reported without
  // asking for a path. Its result is not used here.
  checkedCanvas();
  FileRequest request;
  request.Title = tr("Export animation as GIF");
  request.Filter = tr("GIF") + QStringLiteral("|*.gif");
  request.DefaultSuffix = QStringLiteral("gif");
  const QString path = Dialogs().SaveFileName(request);
  // Nothing is written when the dialog gives no path or MayReplaceFiles returns false.
  if (path.isEmpty() || !MayReplaceFiles({path})) return;
  write(path);
}

void LayeredGifExport::write(const QString& path) const {
  // write checks the canvas on its own, and its corner and size are used below.
  const AnimationCanvas canvas = checkedCanvas();
  const BusyCursor busy;
  const int frames = LayeredCycleLength(RunsOf(layers_), pingPong_);
  const std::uint32_t background = UnusedColour(layers_);
  const PreviewSettings settings{1, background | 0xFF000000u, true};

  PixelSurface frame, scratch;
  frame.setSize(canvas.Width, canvas.Height);
  Dib dib;
  // The first layer's palette goes to the writer. The frame delay follows the velocity through
  // frames per second, passed through PlayableGifFps.
  AnimatedGifWriter writer(FileSystemPath(path), canvas.Width, canvas.Height, layers_.front().Library->Palette,
                           GifFrameDelay(PlayableGifFps(AnimationFramesPerSecond(velocity_))));
  // There is one drawer per layer, refilled each frame, in the order of layers_.
  std::vector<PreviewLayer> drawn(layers_.size());
  for (int f = 0; f < frames; ++f) {
    for (std::size_t i = 0; i < layers_.size(); ++i) {
      const ImageLibrary& library = *layers_[i].Library;
      const ImageEntry* entry = &library.At(ImageAtFrame(layers_[i].Run, f, pingPong_));
      // The preview puts offset (0, 0) at its origin; the canvas puts its own corner there.
      drawn[i] = [&library, entry, canvas](Dib& into, int& px, int& py) {
        // For example, an image at PX 10 on a canvas whose Left is -5 gets px = 15 -
        // kPreviewOriginX, so it lands 15 pixels into the canvas.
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
