#pragma once
// A run of a library's images as an animated GIF: frame i shows image i of the run at its
// offsets (ImageAtFrame's rule), on the run's canvas (CanvasOf), transparent wherever the
// image draws nothing (index 0) and around it. The colours are the library's palette.
#include <string>

#include "core/animation/animation_canvas.h"
#include "core/document/image_library.h"
#include "core/edits/image_range.h"
#include "core/support/progress_hooks.h"

namespace zil {

// Writes images range.First .. range.Last of `doc` to `path`, `fps` frames a second
// (see GifFrameDelay), one progress step a frame. Throws Error (and writes nothing) when
// the range is not within `doc` or empty, every image of it is empty, the canvas is
// larger than a GIF allows or fps is outside 1 to kGifHighestFps (50); GifError,
// FileWriteError.
void WriteLibraryGif(const ImageLibrary& doc, ImageRange range, const std::string& path, int fps,
                     ProgressHooks* progress = nullptr);

}  // namespace zil
