#pragma once
// Draws the index numbers of the image grid's cells. A grid paint shows about a
// thousand numbers; laying out text for each costs more than the pictures, so each
// digit is rendered once per font and colour pair and then copied into place.
#include <QColor>
#include <QFont>
#include <QImage>
#include <array>
#include <vector>

#include "core/formats/bitmap/draw_target.h"

namespace zil::ui {

class CellNumberPainter {
 public:
  // The decimal text of `number` (0 or more) with its top-left corner at
  // (left, bottom - text height), opaque on `back`, clipped to the target's clip.
  void draw(DrawTarget& target, const QFont& font, int number, int left, int bottom, const QColor& back,
            const QColor& text);

 private:
  struct Glyphs {
    QFont Font;
    QRgb Back = 0;
    QRgb Text = 0;
    int Height = 0;
    std::array<QImage, 10> Digits;
  };

  const Glyphs& glyphsFor(const QFont& font, QRgb back, QRgb text);
  static void blit(DrawTarget& target, const QImage& glyph, int x, int y);

  std::vector<Glyphs> cache_;  // one per font and colour pair: plain and highlighted cells
};

}  // namespace zil::ui
