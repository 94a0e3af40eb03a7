#pragma once
// The canvas of an animation: the smallest box of offset space that holds every image of
// every layer at its offsets, so that each frame is drawn on the same canvas whichever
// images it shows.
#include <span>

#include "core/document/image_library.h"
#include "core/edits/image_range.h"

namespace zil {

// Where the canvas lies in offset space: the least PX and PY of its images, and the
// extent up to the greatest PX + width and PY + height (each cut to the int range).
// Images without pixels take no room; layers of only such images give a canvas of 0 x 0.
struct AnimationCanvas {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

// One layer of an animation: a run of a library's images. The run lies within the library.
struct AnimationLayer {
  const ImageLibrary* Library = nullptr;
  ImageRange Run;
};

// True when `entry` draws pixels, and so takes room on the canvas.
bool DrawsPixels(const ImageEntry& entry);

// The canvas that holds every image of every layer.
AnimationCanvas UnitedCanvas(std::span<const AnimationLayer> layers);

// The canvas of one run of `doc`.
AnimationCanvas CanvasOf(const ImageLibrary& doc, ImageRange range);

}  // namespace zil
