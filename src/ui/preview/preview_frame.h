#pragma once
// One frame of the preview: background, guide lines and the current image of
// every open library, layered, at its offsets, magnified 1 to 3 times.
#include <QColor>
#include <cstdint>
#include <functional>
#include <span>

#include "core/document/image_entry.h"

namespace zil {
class ImageLibrary;
class Dib;
}  // namespace zil

namespace zil::ui {

class PixelSurface;
class PixelSurfaceCanvas;

// The preview's colours.
constexpr QRgb kPreviewBlue = 0xFF0000FF;  // the background at start
constexpr QRgb kGuideGrey = 0xFF808080;    // the lattice
constexpr QRgb kGuideSilver = 0xFFC0C0C0;  // the reference lines

// Where an image with offsets (0, 0) has its top-left corner, before zooming.
constexpr int kPreviewOriginX = 72;
constexpr int kPreviewOriginY = 96;
// The preview's area at zoom 1, and its guide lines: a grey lattice of cells 24 x 16
// (11 horizontal lines, 7 vertical) and the silver reference lines through (96, 112),
// in the preview's pixels before zooming. The stage draws the same lines.
constexpr int kPreviewWidth = 192;
constexpr int kPreviewHeight = 191;
constexpr int kGuideCellWidth = 24;
constexpr int kGuideCellHeight = 16;
constexpr int kGuideVerticalLines = 7;
constexpr int kGuideHorizontalLines = 11;
constexpr int kGuideReferenceX = 96;
constexpr int kGuideReferenceY = 112;

// Fills `dib` with the pixels of `entry` drawn with `palette`: an 8-bit bitmap
// as wide as the entry's row stride (padding columns are drawn too) and as high
// as the entry. A null entry (an empty cell) leaves the bitmap untouched and
// gives false. An entry of width or height 0 gives an empty bitmap and true.
bool BuildPreviewBitmap(const PaletteBytes& palette, const ImageEntry* entry, Dib& dib);
bool BuildPreviewBitmap(const ImageLibrary& library, const ImageEntry* entry, Dib& dib);

// One layer of the frame, the current image of one slot's window: fills the
// bitmap and gives the image's offsets, or gives false when the slot draws nothing
// (hidden window, empty cell). An empty function draws nothing either.
using PreviewLayer = std::function<bool(Dib& dib, int& px, int& py)>;

struct PreviewSettings {
  int zoom = 1;  // 1..3; anything else draws no frame
  QRgb backColor = kPreviewBlue;
  bool hideGrid = false;
};

// The guide lines for a W x H area at `zoom`: a grey lattice of cells 24 x 16
// (11 horizontal lines, 7 vertical) and the silver lines through (96, 112), all
// times zoom. Each line leaves out its last point.
void DrawGuideLines(PixelSurfaceCanvas& canvas, int width, int height, int zoom);

// Draws one frame into `backBuffer`: fills it with the background, draws the
// guide lines unless hidden, then the layers from the last slot down to slot 0
// (slot 0 on top), each image pixel a zoom x zoom block with its top-left at
// ((PX + 72) * zoom, (PY + 96) * zoom), black pixels transparent, clipped to the
// back buffer. `scratch` holds one magnified row of each 8-bit image (a band of
// the visible part of any other kind of bitmap), so it is never wider than the back
// buffer. The layers may be more than the slots: whatever is to lie under every
// slot's image follows slot 7 in the list.
// `dib` is the one bitmap reused for every layer. Gives false, drawing nothing,
// when the zoom is outside 1..3 or the back buffer is empty.
bool DrawPreviewFrame(PixelSurface& backBuffer, PixelSurface& scratch, Dib& dib, const PreviewSettings& settings,
                      std::span<const PreviewLayer> layersInSlotOrder);

}  // namespace zil::ui
