/*
 * Finds the box of offset space that covers every pixel-drawing image of one or more library runs.
 * UnitedCanvas widens 64-bit bounds image by image, and CanvasOf passes a single run to it as a
 * one-layer span.
 */
#include "core/animation/animation_canvas.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zil {

namespace {

// Caps an extent at the int maximum so that a very wide box does not wrap to a negative size.
int CutToInt(std::int64_t value) {
  return static_cast<int>(std::min<std::int64_t>(value, std::numeric_limits<int>::max()));
}

}  // namespace

bool DrawsPixels(const ImageEntry& entry) {
  return entry.Width > 0 && entry.Height > 0 && entry.Pixels.size() >= entry.PixelSize();
}

AnimationCanvas UnitedCanvas(std::span<const AnimationLayer> layers) {
  // 64 bits: an offset plus a width may pass the int range.
  std::int64_t left = std::numeric_limits<std::int64_t>::max(), top = left;
  std::int64_t right = std::numeric_limits<std::int64_t>::min(), bottom = right;
  for (const AnimationLayer& layer : layers) {
    for (int i = layer.Run.First; i <= layer.Run.Last; ++i) {
      const ImageEntry& entry = layer.Library->At(i);
      if (!DrawsPixels(entry)) continue;
      left = std::min<std::int64_t>(left, entry.PX);
      top = std::min<std::int64_t>(top, entry.PY);
      right = std::max(right, std::int64_t{entry.PX} + entry.Width);
      bottom = std::max(bottom, std::int64_t{entry.PY} + entry.Height);
    }
  }
  // left keeps its starting value only when no image drew pixels, which gives the 0 x 0 canvas at
  // 0, 0.
  if (left > right) return {};
  return {static_cast<int>(left), static_cast<int>(top), CutToInt(right - left), CutToInt(bottom - top)};
}

AnimationCanvas CanvasOf(const ImageLibrary& doc, ImageRange range) {
  const AnimationLayer layer{&doc, range};
  return UnitedCanvas({&layer, 1});
}

}  // namespace zil
