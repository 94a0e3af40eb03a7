#pragma once
// The stage's pixels: the layered images drawn straight from their entries' pixel blocks
// through a colour table, magnified, over the background, clipped to the view. Nothing
// of an image is copied: each image row in view is looked up once and widened into the
// view rows it covers, and the rows an image row covers repeat the first.
#include <QColor>
#include <QRect>
#include <array>
#include <cstdint>
#include <span>

#include "core/document/image_entry.h"

class QImage;

namespace zil::ui {

class StageViewport;

// A palette's 256 colours as the stage draws them, 0xFFRRGGBB, with 0 for black, which
// is transparent (the preview keys out black whatever its index).
using StageColors = std::array<std::uint32_t, 256>;
StageColors StageColorsOf(const PaletteBytes& palette);

// One image of the frame: an entry at its offsets, drawn through `colors`.
struct StageLayer {
  const ImageEntry* entry = nullptr;
  const StageColors* colors = nullptr;
};

// The image pixels an entry covers: its box at its offsets (empty for a 0-wide or 0-high
// image).
QRect LayerBox(const ImageEntry& entry);
// The image pixels the designed preview shows at zoom 1, around the same origin.
QRect PreviewArea();
// Whether the layer shows a colour (not transparent) at image pixel `point`.
bool LayerCovers(const StageLayer& layer, QPoint point);

// Fills `frame` (32-bit RGB) with `background`, then draws the layers from the last to
// the first (the first on top) as `view` places them; from zoom 8 on, the edges of the
// image pixels are drawn over them, a shade off the colour beneath.
void DrawStageLayers(QImage& frame, const StageViewport& view, std::span<const StageLayer> layersTopFirst,
                     QRgb background);

}  // namespace zil::ui
