#include <algorithm>

#include "core/formats/sprite_sheet/sprite_sheet.h"

namespace zil {

namespace {

// How far a sheet of `columns` columns is from a square: its longer side over its shorter.
double Elongation(int columns, int count, int cellWidth, int cellHeight) {
  const int rows = (count + columns - 1) / columns;
  const double width = static_cast<double>(columns) * cellWidth;
  const double height = static_cast<double>(rows) * cellHeight;
  return std::max(width, height) / std::min(width, height);
}

// The column count whose sheet is closest to a square; the fewer columns among equals
// (two ratios of whole numbers that are equal divide to the same double).
int NearSquareColumns(int count, int cellWidth, int cellHeight) {
  int best = 1;
  double bestElongation = Elongation(1, count, cellWidth, cellHeight);
  for (int columns = 2; columns <= count; ++columns) {
    const double elongation = Elongation(columns, count, cellWidth, cellHeight);
    if (elongation < bestElongation) {
      best = columns;
      bestElongation = elongation;
    }
  }
  return best;
}

}  // namespace

SpriteSheetLayout LayOutSpriteSheet(const ImageLibrary& doc, ImageRange range, int columns) {
  SpriteSheetLayout layout;
  for (int index = range.First; index <= range.Last; ++index) {
    const ImageEntry& entry = doc.At(index);
    if (entry.Width <= 0 || entry.Height <= 0) {
      layout.LeftOut.push_back(index);
      continue;
    }
    layout.Placed.push_back(index);
    layout.CellWidth = std::max<int>(layout.CellWidth, entry.Width);
    layout.CellHeight = std::max<int>(layout.CellHeight, entry.Height);
  }
  const int count = static_cast<int>(layout.Placed.size());
  if (count == 0) return layout;
  layout.Columns =
      columns > 0 ? std::min(columns, count) : NearSquareColumns(count, layout.CellWidth, layout.CellHeight);
  layout.Rows = (count + layout.Columns - 1) / layout.Columns;
  return layout;
}

}  // namespace zil
