#pragma once
// A run of a library's images as an animated GIF: frame i shows image i of the run at its
// offsets, on the smallest canvas that holds every image of the run at its offsets,
// transparent wherever the image draws nothing (index 0) and around it. The colours are
// the library's palette.
#include <string>

#include "core/document/image_library.h"
#include "core/edits/image_range.h"
#include "core/support/progress_hooks.h"

namespace zil {

// Where the canvas lies in offset space: the least PX and PY of the run, and the extent up
// to the greatest PX + width and PY + height. Images without pixels take no room; a run
// of only such images gives a canvas of 0 x 0.
struct AnimationCanvas {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

AnimationCanvas CanvasOf(const ImageLibrary& doc, ImageRange range);

// Writes images range.First .. range.Last of `doc` to `path`, `fps` frames a second
// (see GifFrameDelay), one progress step a frame. Throws Error (and writes nothing) when
// the range is not within `doc` or empty, every image of it is empty, the canvas is
// larger than a GIF allows or fps is outside 1 to 100; GifError, FileWriteError.
void WriteLibraryGif(const ImageLibrary& doc, ImageRange range, const std::string& path, int fps,
                     ProgressHooks* progress = nullptr);

}  // namespace zil
