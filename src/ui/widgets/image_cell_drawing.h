#pragma once
// The picture and the yellow selection frame of one image grid cell.

#include "core/document/image_entry.h"
#include "core/formats/bitmap/dib.h"
#include "core/formats/bitmap/draw_target.h"

namespace zil::ui {

// Draws `entry` with `palette` into `cell` (right and bottom exclusive) through `dib`:
// stretched over the whole cell, or 1:1 from the picture's top-left corner cut to
// `cellWidth` x `cellHeight`. Parts of the cell the picture does not cover keep what
// is there. `dib` is scratch space; an entry without pixels draws nothing.
void DrawEntryInCell(Dib& dib, const ImageEntry& entry, const PaletteBytes& palette, bool stretch, int cellWidth,
                     int cellHeight, DrawTarget& target, const Rect& cell);

// The yellow outline of the pixels [Left, Right) x [Top, Bottom) of `frame`.
void DrawSelectionFrame(DrawTarget& target, const Rect& frame);

}  // namespace zil::ui
