/*
 * Draws grid cell contents through the Dib bitmap class and outlines a selection by writing pixels
 * straight into the target. DrawEntryInCell loads the entry's raw bytes and the palette into the
 * scratch Dib as an 8-bit picture, then draws it stretched over the cell or copied 1:1 from its
 * top-left corner. DrawSelectionFrame cuts a one-pixel rectangle to the target's clip and bounds.
 */
#include "ui/widgets/image_cell_drawing.h"

#include <algorithm>
#include <cstring>

namespace zil::ui {

void DrawEntryInCell(Dib& dib, const ImageEntry& entry, const PaletteBytes& palette, bool stretch, int cellWidth,
                     int cellHeight, DrawTarget& target, const Rect& cell) {
  const int width = RowStride(entry.Width);
  const int height = entry.Height;
  // An entry with no size or no pixels leaves the cell as it is.
  if (width <= 0 || height <= 0 || entry.Pixels.empty()) return;
  // An 8-bit picture of the entry's row stride and height: the entry's bytes are its
  // pixel block as they are, and the palette its colour table.
  dib.ChangeFormat(width, height, 8);
  std::memcpy(dib.Colors.data(), palette.data(), palette.size());
  dib.ApplyColors();
  // At most stride x height bytes are copied, so a longer pixel block is cut; a shorter one fills
  // only the start of the buffer.
  const std::size_t bytes = std::min(entry.Pixels.size(), static_cast<std::size_t>(width) * height);
  std::memcpy(dib.PixelBuffer(), entry.Pixels.data(), bytes);

  if (stretch) {
    dib.DrawStretched(target, cell);
    return;
  }
  // The copy is the smaller of picture and cell each way: a picture 40 wide and 30 tall in a 32 x
  // 32 cell copies 32 x 30.
  const Rect source{0, 0, std::min(width, cellWidth), std::min(height, cellHeight)};
  dib.DrawingCanvas().CopyTo(target, cell.Left, cell.Top, source);
}

void DrawSelectionFrame(DrawTarget& target, const Rect& frame) {
  const std::uint32_t yellow = DeviceColor(255, 255, 0);
  const int x0 = std::max({frame.Left, target.Clip.Left, 0});
  const int x1 = std::min({frame.Right, target.Clip.Right, target.Width});
  const int y0 = std::max({frame.Top, target.Clip.Top, 0});
  const int y1 = std::min({frame.Bottom, target.Clip.Bottom, target.Height});
  // A frame that is empty or wholly outside the clip draws nothing.
  if (x0 >= x1 || y0 >= y1) return;
  // The top and bottom rows are drawn only when they lie inside the clipped range; a frame one row
  // tall draws the same row twice.
  for (int y : {frame.Top, frame.Bottom - 1}) {
    if (y < y0 || y >= y1) continue;
    std::fill(target.Row(y) + x0, target.Row(y) + x1, yellow);
  }
  // The side columns are drawn on each clipped row, each only where that column lies inside the
  // clip.
  for (int y = y0; y < y1; ++y) {
    if (frame.Left >= x0 && frame.Left < x1) target.Row(y)[frame.Left] = yellow;
    if (frame.Right - 1 >= x0 && frame.Right - 1 < x1) target.Row(y)[frame.Right - 1] = yellow;
  }
}

}  // namespace zil::ui
