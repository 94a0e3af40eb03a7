#include "core/animation/library_animation.h"

#include <algorithm>
#include <cstring>

#include "core/animation/frame_cycle.h"
#include "core/formats/gif/gif_writer.h"
#include "core/support/error.h"

namespace zil {

namespace {

// Canvas row `y` of the frame showing `entry` on `canvas`: the image's row where it
// crosses the row, index 0 everywhere else. Entry rows are stored bottom-up.
void PaintRow(const ImageEntry& entry, const AnimationCanvas& canvas, int y, std::uint8_t* row) {
  std::memset(row, 0, static_cast<std::size_t>(canvas.Width));
  if (!DrawsPixels(entry)) return;
  const int imageRow = y - (entry.PY - canvas.Top);
  if (imageRow < 0 || imageRow >= entry.Height) return;
  const std::size_t stored = static_cast<std::size_t>(entry.Height - 1 - imageRow) * RowStride(entry.Width);
  std::memcpy(row + (entry.PX - canvas.Left), entry.Pixels.data() + stored, static_cast<std::size_t>(entry.Width));
}

std::string RunText(ImageRange range) { return std::to_string(range.First) + "-" + std::to_string(range.Last); }

}  // namespace

void WriteLibraryGif(const ImageLibrary& doc, ImageRange range, const std::string& path, int fps,
                     ProgressHooks* progress) {
  const int delay = GifFrameDelay(fps);
  CheckRange(doc, range);
  if (range.Count() == 0) throw Error("cannot write " + path + ": there are no images to animate");
  const AnimationCanvas canvas = CanvasOf(doc, range);
  if (canvas.Width == 0) throw Error("cannot write " + path + ": images " + RunText(range) + " are all empty");

  AnimatedGifWriter gif(path, canvas.Width, canvas.Height, doc.Palette, delay);
  ProgressScope frames(progress);  // the end is reported whatever way the writing ends
  frames.Begin(range.First, range.Last);
  const int frameCount = CycleLength(range, false);
  for (int frame = 0; frame < frameCount; ++frame) {
    const ImageEntry& entry = doc.At(ImageAtFrame(range, frame, false));
    gif.AddFrame([&](int y, std::uint8_t* row) { PaintRow(entry, canvas, y, row); });
    frames.Step(1);
  }
  gif.Finish();
}

}  // namespace zil
