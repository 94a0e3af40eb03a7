/*
 * Draws cell numbers by copying prerendered digit images straight into a 32-bit target's rows.
 * glyphsFor keeps a small cache of digit sets keyed by font, background and text colour, rendering
 * all ten digits on a miss; draw splits the number into digits and copies each from left to right;
 * blit cuts each copy to the glyph, the target's clip and the target's bounds.
 */
#include "ui/widgets/cell_number_painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace zil::ui {

namespace {

// When the cache is full the oldest set is dropped first; a hit does not move a set, so the order
// is by creation, not by use.
constexpr std::size_t kMostCachedLooks = 8;

}  // namespace

const CellNumberPainter::Glyphs& CellNumberPainter::glyphsFor(const QFont& font, QRgb back, QRgb text) {
  for (const Glyphs& glyphs : cache_) {
    if (glyphs.Back == back && glyphs.Text == text && glyphs.Font == font) return glyphs;
  }
  // Erasing and appending can move the vector's elements, so a reference returned earlier must be
  // used before the next call.
  if (cache_.size() >= kMostCachedLooks) cache_.erase(cache_.begin());
  Glyphs& glyphs = cache_.emplace_back();
  glyphs.Font = font;
  glyphs.Back = back;
  glyphs.Text = text;
  const QFontMetrics metrics(font);
  glyphs.Height = metrics.height();
  for (int digit = 0; digit < 10; ++digit) {
    const QString character(QChar(u'0' + digit));
    QImage& image = glyphs.Digits[static_cast<std::size_t>(digit)];
    // Each digit image is as wide as the digit's advance and as tall as the font, at least 1 x 1,
    // and filled with the background so the copy is opaque; the text is drawn at the ascent so
    // every digit shares one baseline.
    image = QImage(std::max(metrics.horizontalAdvance(character), 1), std::max(glyphs.Height, 1), QImage::Format_RGB32);
    image.fill(QColor::fromRgb(back));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(text));
    painter.drawText(0, metrics.ascent(), character);
  }
  return glyphs;
}

void CellNumberPainter::blit(DrawTarget& target, const QImage& glyph, int x, int y) {
  const int x0 = std::max({x, target.Clip.Left, 0});
  const int x1 = std::min({x + glyph.width(), target.Clip.Right, target.Width});
  const int y0 = std::max({y, target.Clip.Top, 0});
  const int y1 = std::min({y + glyph.height(), target.Clip.Bottom, target.Height});
  // Empty columns end the copy here; empty rows leave the loop below without a pass.
  if (x0 >= x1) return;
  for (int row = y0; row < y1; ++row) {
    // row - y and x0 - x find the first glyph pixel that survives the clipping.
    const auto* source = reinterpret_cast<const std::uint32_t*>(glyph.constScanLine(row - y)) + (x0 - x);
    std::memcpy(target.Row(row) + x0, source, static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t));
  }
}

void CellNumberPainter::draw(DrawTarget& target, const QFont& font, int number, int left, int bottom,
                             const QColor& back, const QColor& text) {
  // Negative numbers and a target without pixels draw nothing.
  if (number < 0 || target.Bits == nullptr) return;
  // The alpha byte is masked off, so colours that differ only in alpha share one cache set.
  const Glyphs& glyphs = glyphsFor(font, back.rgb() & 0xFFFFFF, text.rgb() & 0xFFFFFF);
  char digits[16];
  int count = 0;
  // Digits are collected least significant first, and the do-while gives 0 a single digit: 305 is
  // stored as 5, 0, 3 and drawn as 3, 0, 5; an int has at most ten digits, well within the sixteen
  // slots.
  do {
    digits[count++] = static_cast<char>(number % 10);
    number /= 10;
  } while (number > 0);
  int x = left;
  // The text's top is found from its bottom and the cached font height.
  const int top = bottom - glyphs.Height;
  for (int i = count - 1; i >= 0; --i) {
    const QImage& glyph = glyphs.Digits[static_cast<std::size_t>(digits[i])];
    blit(target, glyph, x, top);
    x += glyph.width();
  }
}

}  // namespace zil::ui
