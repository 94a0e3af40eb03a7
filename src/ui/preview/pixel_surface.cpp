#include "ui/preview/pixel_surface.h"

#include <QColor>
#include <QCoreApplication>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/formats/bitmap/dib.h"
#include "core/formats/bitmap/dib_image.h"
#include "core/formats/bitmap/graphic_errors.h"

namespace zil::ui {

namespace {

// A surface larger than this many pixels (1 GiB of memory) is refused rather
// than attempted: nothing the editor draws comes near it.
constexpr std::size_t kMaxSurfacePixels = std::size_t{1} << 28;

// Copies the pixels of a row that are not the colour key. The select is spelt out in
// vectors: left to the compiler it becomes a branch per pixel, which images with scattered
// black pixels mispredict.
void KeyedRowPortable(const std::uint32_t* __restrict from, std::uint32_t* __restrict to, std::size_t count) {
  std::size_t k = 0;
#if defined(__SSE2__)
  static_assert(PixelSurface::kColorKey == 0);
  const __m128i key = _mm_setzero_si128();
  for (; k + 4 <= count; k += 4) {
    const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
    const __m128i target = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + k));
    const __m128i isKey = _mm_cmpeq_epi32(source, key);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k),
                     _mm_or_si128(_mm_and_si128(isKey, target), _mm_andnot_si128(isKey, source)));
  }
#endif
  for (; k < count; ++k) to[k] = from[k] != PixelSurface::kColorKey ? from[k] : to[k];
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ZIL_KEYED_ROW_BY_PROCESSOR 1

// Sixteen pixels at a time, written through a mask of those that are not the key: the
// target is not even read. The last few go through a shorter mask, not one by one.
__attribute__((target("avx512f"))) void KeyedRowAvx512(const std::uint32_t* __restrict from,
                                                       std::uint32_t* __restrict to, std::size_t count) {
  std::size_t k = 0;
  for (; k + 16 <= count; k += 16) {
    const __m512i source = _mm512_loadu_si512(from + k);
    _mm512_mask_storeu_epi32(to + k, _mm512_test_epi32_mask(source, source), source);
  }
  if (k < count) {
    const auto rest = static_cast<__mmask16>((1u << (count - k)) - 1);
    const __m512i source = _mm512_maskz_loadu_epi32(rest, from + k);  // the lanes left out read as the key
    _mm512_mask_storeu_epi32(to + k, _mm512_test_epi32_mask(source, source), source);
  }
}

__attribute__((target("avx2"))) void KeyedRowAvx2(const std::uint32_t* __restrict from, std::uint32_t* __restrict to,
                                                  std::size_t count) {
  std::size_t k = 0;
  const __m256i key = _mm256_setzero_si256();
  for (; k + 8 <= count; k += 8) {
    const __m256i source = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + k));
    const __m256i target = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + k));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + k),
                        _mm256_blendv_epi8(source, target, _mm256_cmpeq_epi32(source, key)));
  }
  for (; k < count; ++k) to[k] = from[k] != PixelSurface::kColorKey ? from[k] : to[k];
}
#endif

using KeyedRowFunction = void (*)(const std::uint32_t* __restrict, std::uint32_t* __restrict, std::size_t);

// The widest form the processor has, chosen once.
KeyedRowFunction ChooseKeyedRow() {
#if defined(ZIL_KEYED_ROW_BY_PROCESSOR)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return KeyedRowAvx512;
  if (__builtin_cpu_supports("avx2")) return KeyedRowAvx2;
#endif
  return KeyedRowPortable;
}

const KeyedRowFunction KeyedRow = ChooseKeyedRow();

}  // namespace

// ---------------------------------------------------------------------------
// PixelSurfaceCanvas

void PixelSurfaceCanvas::lineTo(int x, int y) {
  const int x0 = x_, y0 = y_;
  x_ = x;
  y_ = y;
  if (surface_.isEmpty()) return;
  const int width = surface_.width(), height = surface_.height();
  const std::uint32_t pen = pen_;

  if (y0 == y) {  // horizontal: a run of one row
    if (y0 < 0 || y0 >= height || x0 == x) return;
    // Pixels x0 .. x - 1 going right, x0 .. x + 1 going left.
    int from = x0 < x ? x0 : x + 1;
    int to = x0 < x ? x : x0 + 1;  // exclusive
    from = std::max(from, 0);
    to = std::min(to, width);
    if (from < to) std::fill(surface_.row(y0) + from, surface_.row(y0) + to, pen);
    return;
  }
  if (x0 == x) {  // vertical: one pixel per row
    if (x0 < 0 || x0 >= width) return;
    int from = y0 < y ? y0 : y + 1;
    int to = y0 < y ? y : y0 + 1;
    from = std::max(from, 0);
    to = std::min(to, height);
    for (int row = from; row < to; ++row) surface_.row(row)[x0] = pen;
    return;
  }
  // Any other slope: Bresenham's walk, the last point left out.
  const long dx = std::labs(static_cast<long>(x) - x0), dy = -std::labs(static_cast<long>(y) - y0);
  const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
  long error = dx + dy;
  int px = x0, py = y0;
  while (px != x || py != y) {
    if (px >= 0 && px < width && py >= 0 && py < height) surface_.row(py)[px] = pen;
    const long twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      px += sx;
    }
    if (twice <= dx) {
      error += dx;
      py += sy;
    }
  }
}

namespace {

// Whole blocks of source pixels magnified in the widest vectors the processor has: the
// blocks it did, from the first; the rest is left to the caller.
using ZoomBlocksFunction = int (*)(const std::uint8_t* source, const std::uint32_t* table, std::uint32_t* out,
                                   int blocks);

int NoWideZoomBlocks(const std::uint8_t*, const std::uint32_t*, std::uint32_t*, int) { return 0; }

#if defined(ZIL_KEYED_ROW_BY_PROCESSOR)
// Sixteen source pixels at a time: their colours gathered from the table into one vector,
// then spread over Zoom stores by a permutation that repeats each one Zoom times.
template <int Zoom>
__attribute__((target("avx512f"))) int ZoomBlocksAvx512(const std::uint8_t* source, const std::uint32_t* table,
                                                        std::uint32_t* out, int blocks) {
  static_assert(Zoom >= 1 && Zoom <= 3);
  // Lane k of store s takes colour (16 * s + k) / Zoom.
  alignas(64) static constexpr std::int32_t kSpread[3][16] = {
      {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5},
      {5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10},
      {10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15}};
  alignas(64) static constexpr std::int32_t kDouble[2][16] = {
      {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}, {8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15}};
  // The masked forms with every lane set: the plain ones start from an undefined vector,
  // which some compilers take for an uninitialised one.
  constexpr __mmask16 kAll = 0xFFFF;
  int b = 0;
  for (; b + 16 <= blocks; b += 16, source += 16, out += 16 * Zoom) {
    const __m512i indices = _mm512_maskz_cvtepu8_epi32(kAll, _mm_loadu_si128(reinterpret_cast<const __m128i*>(source)));
    const __m512i colors = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), kAll, indices, table, 4);
    if constexpr (Zoom == 1) {
      _mm512_storeu_si512(out, colors);
    } else if constexpr (Zoom == 2) {
      for (int s = 0; s < 2; ++s)
        _mm512_storeu_si512(out + 16 * s, _mm512_maskz_permutexvar_epi32(kAll, _mm512_load_si512(kDouble[s]), colors));
    } else {
      for (int s = 0; s < 3; ++s)
        _mm512_storeu_si512(out + 16 * s, _mm512_maskz_permutexvar_epi32(kAll, _mm512_load_si512(kSpread[s]), colors));
    }
  }
  return b;
}
#endif

// The wide form for `Zoom`, chosen once.
template <int Zoom>
ZoomBlocksFunction ChooseZoomBlocks() {
#if defined(ZIL_KEYED_ROW_BY_PROCESSOR)
  if constexpr (Zoom >= 1 && Zoom <= 3) {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) return ZoomBlocksAvx512<Zoom>;
  }
#endif
  return NoWideZoomBlocks;
}

template <int Zoom>
const ZoomBlocksFunction ZoomBlocks = ChooseZoomBlocks<Zoom>();

// One row of an 8-bit picture magnified `zoom` times: `count` target pixels
// starting `skip` pixels into the block of source column `column`.
template <int Zoom>
void ZoomRow(const std::uint8_t* source, const DeviceColorTable& table, std::uint32_t* out, int column, int skip,
             int count, int zoom = Zoom) {
  int i = 0;
  if (skip > 0) {
    const std::uint32_t color = table[source[column++]];
    for (int j = skip; j < zoom && i < count; ++j) out[i++] = color;
  }
  const int blocks = (count - i) / zoom;  // once per row
  int b = ZoomBlocks<Zoom>(source + column, table.data(), out + i, blocks);
  i += b * zoom;
  column += b;
#if defined(__SSE2__)
  if constexpr (Zoom >= 1 && Zoom <= 3) {
    // Four source pixels at a time: their colours in one vector, spread over
    // Zoom vector stores instead of 4 * Zoom single ones.
    for (; b + 4 <= blocks; b += 4, i += 4 * Zoom, column += 4) {
      const __m128i colors =
          _mm_setr_epi32(static_cast<int>(table[source[column]]), static_cast<int>(table[source[column + 1]]),
                         static_cast<int>(table[source[column + 2]]), static_cast<int>(table[source[column + 3]]));
      __m128i* at = reinterpret_cast<__m128i*>(out + i);
      if constexpr (Zoom == 1) {
        _mm_storeu_si128(at, colors);
      } else if constexpr (Zoom == 2) {
        _mm_storeu_si128(at, _mm_shuffle_epi32(colors, _MM_SHUFFLE(1, 1, 0, 0)));
        _mm_storeu_si128(at + 1, _mm_shuffle_epi32(colors, _MM_SHUFFLE(3, 3, 2, 2)));
      } else {
        _mm_storeu_si128(at, _mm_shuffle_epi32(colors, _MM_SHUFFLE(1, 0, 0, 0)));
        _mm_storeu_si128(at + 1, _mm_shuffle_epi32(colors, _MM_SHUFFLE(2, 2, 1, 1)));
        _mm_storeu_si128(at + 2, _mm_shuffle_epi32(colors, _MM_SHUFFLE(3, 3, 3, 2)));
      }
    }
  }
#endif
  for (; b < blocks; ++b, i += zoom) {
    const std::uint32_t color = table[source[column++]];
    for (int j = 0; j < zoom; ++j) out[i + j] = color;
  }
  if (i < count) {
    const std::uint32_t color = table[source[column]];
    while (i < count) out[i++] = color;
  }
}

}  // namespace

void PixelSurfaceCanvas::stretchDraw(const Rect& rect, Dib& dib) {
  DrawTarget target = surface_.target();
  if (target.Bits == nullptr || dib.Empty()) return;
  const std::int64_t rectWidth = std::int64_t{rect.Right} - rect.Left;
  const std::int64_t rectHeight = std::int64_t{rect.Bottom} - rect.Top;
  const std::int64_t width = dib.Width(), height = dib.Height();
  const std::int64_t zoom = rectWidth / width;
  const auto& image = dib.Image();
  const auto table = dib.PaletteHandle();
  // The preview's case, an 8-bit picture magnified a whole number of times, goes
  // a block at a time; the bitmap's own stretching does every other. Both give
  // the same pixels.
  if (dib.BitCount() != 8 || dib.IsCompressed() || table == nullptr || zoom < 1 || zoom > 16 ||
      rectWidth != width * zoom || rectHeight != height * zoom) {
    dib.DrawStretched(target, rect);
    return;
  }
  const std::int64_t x0 = std::max<std::int64_t>(rect.Left, 0), y0 = std::max<std::int64_t>(rect.Top, 0);
  const std::int64_t x1 = std::min<std::int64_t>(rect.Right, target.Width);
  const std::int64_t y1 = std::min<std::int64_t>(rect.Bottom, target.Height);
  if (x0 >= x1 || y0 >= y1) return;
  const int column = static_cast<int>((x0 - rect.Left) / zoom), skip = static_cast<int>((x0 - rect.Left) % zoom);
  const int count = static_cast<int>(x1 - x0);
  const std::uint8_t* pixels = image->PixelData.data();
  const std::size_t rowBytes = static_cast<std::size_t>(image->RowBytes);
  std::int64_t drawnRow = -1;
  const std::uint32_t* drawn = nullptr;
  for (std::int64_t y = y0; y < y1; ++y) {
    std::uint32_t* out = target.Row(static_cast<int>(y)) + x0;
    const std::int64_t pictureRow = (y - rect.Top) / zoom;  // once per row
    if (pictureRow == drawnRow) {                           // the same picture row once more
      std::memcpy(out, drawn, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
      continue;
    }
    // Picture row 0 is the top, the last row of the buffer.
    const std::uint8_t* source = pixels + static_cast<std::size_t>(height - 1 - pictureRow) * rowBytes;
    switch (zoom) {
      case 1: ZoomRow<1>(source, *table, out, column, skip, count); break;
      case 2: ZoomRow<2>(source, *table, out, column, skip, count); break;
      case 3: ZoomRow<3>(source, *table, out, column, skip, count); break;
      default: ZoomRow<0>(source, *table, out, column, skip, count, static_cast<int>(zoom)); break;
    }
    drawnRow = pictureRow;
    drawn = out;
  }
}

bool ZoomedImage::take(Dib& dib, std::int64_t left, std::int64_t top, int zoom) {
  if (dib.Empty() || dib.BitCount() != 8 || dib.IsCompressed() || zoom < 1 || zoom > 3) return false;
  Table = dib.PaletteHandle();
  if (Table == nullptr) return false;
  Image = dib.Image();
  Left = left;
  Top = top;
  Zoom = zoom;
  ZoomedRow = -1;
  return true;
}

void PixelSurfaceCanvas::drawZoomedKeyed(ZoomedImage& zoomed, int fromRow, int toRow) {
  const DibSharedImage& image = *zoomed.Image;
  const int zoom = zoomed.Zoom;
  const std::int64_t x0 = std::max<std::int64_t>(zoomed.Left, 0);
  const std::int64_t x1 = std::min<std::int64_t>(zoomed.Left + std::int64_t{image.Width} * zoom, surface_.width());
  const std::int64_t y0 = std::max<std::int64_t>({zoomed.Top, 0, fromRow});
  const std::int64_t y1 =
      std::min<std::int64_t>({zoomed.Top + std::int64_t{image.Height} * zoom, surface_.height(), toRow});
  if (x0 >= x1 || y0 >= y1) return;
  const int column = static_cast<int>((x0 - zoomed.Left) / zoom), skip = static_cast<int>((x0 - zoomed.Left) % zoom);
  const int count = static_cast<int>(x1 - x0);
  const std::uint8_t* pixels = image.PixelData.data();
  const std::size_t rowBytes = static_cast<std::size_t>(image.RowBytes);
  for (std::int64_t y = y0; y < y1; ++y) {
    const std::int64_t pictureRow = (y - zoomed.Top) / zoom;
    if (pictureRow != zoomed.ZoomedRow) {
      // Picture row 0 is the top, the last row of the buffer.
      const std::uint8_t* source = pixels + static_cast<std::size_t>(image.Height - 1 - pictureRow) * rowBytes;
      switch (zoom) {
        case 1: ZoomRow<1>(source, *zoomed.Table, zoomed.Zoomed, column, skip, count); break;
        case 2: ZoomRow<2>(source, *zoomed.Table, zoomed.Zoomed, column, skip, count); break;
        default: ZoomRow<3>(source, *zoomed.Table, zoomed.Zoomed, column, skip, count); break;
      }
      zoomed.ZoomedRow = pictureRow;
    }
    KeyedRow(zoomed.Zoomed, surface_.row(static_cast<int>(y)) + x0, static_cast<std::size_t>(count));
  }
}

// ---------------------------------------------------------------------------
// PixelSurface

PixelSurface::PixelSurface() = default;
PixelSurface::~PixelSurface() = default;

void PixelSurface::setSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    release();
    return;
  }
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (count > kMaxSurfacePixels) {
    release();
    throw OutOfResourcesError(QCoreApplication::translate("PixelSurface", "Surface cannot be made").toStdString());
  }
  // The memory of the last surface is taken again when it is large enough: a
  // surface made for every image of every frame must not cost an allocation each.
  try {
    bits_.resize(count);
  } catch (const std::bad_alloc&) {
    release();
    throw OutOfResourcesError(QCoreApplication::translate("PixelSurface", "Surface cannot be made").toStdString());
  }
  width_ = width;
  height_ = height;
}

void PixelSurface::release() {
  Pixels().swap(bits_);
  width_ = 0;
  height_ = 0;
}

std::uint32_t PixelSurface::colorMatch(const QColor& color) {
  const QColor rgb = color.toRgb();
  return DeviceColor(static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
                     static_cast<std::uint8_t>(rgb.blue()));
}

void PixelSurface::fill(std::uint32_t deviceColor) { std::fill(bits_.begin(), bits_.end(), deviceColor); }

DrawTarget PixelSurface::target() {
  if (isEmpty()) return DrawTarget{};
  return DrawTarget{bits_.data(), width_, height_, width_};
}

void PixelSurface::draw(int x, int y, const Rect& sourceRect, const PixelSurface& source, bool transparent) {
  if (isEmpty() || source.isEmpty()) return;
  // Clip the source rectangle to the source, then its place to this surface
  // (64-bit sums: the rectangle may come from anywhere).
  std::int64_t sx0 = std::max<std::int64_t>(sourceRect.Left, 0);
  std::int64_t sy0 = std::max<std::int64_t>(sourceRect.Top, 0);
  std::int64_t sx1 = std::min<std::int64_t>(sourceRect.Right, source.width_);
  std::int64_t sy1 = std::min<std::int64_t>(sourceRect.Bottom, source.height_);
  const std::int64_t dx = std::int64_t{x} - sourceRect.Left;  // place = source + d
  const std::int64_t dy = std::int64_t{y} - sourceRect.Top;
  sx0 = std::max(sx0, -dx);
  sy0 = std::max(sy0, -dy);
  sx1 = std::min(sx1, width_ - dx);
  sy1 = std::min(sy1, height_ - dy);
  if (sx0 >= sx1 || sy0 >= sy1) return;

  const std::size_t count = static_cast<std::size_t>(sx1 - sx0);
  const int rows = static_cast<int>(sy1 - sy0);
  const int firstSourceRow = static_cast<int>(sy0), firstRow = static_cast<int>(sy0 + dy);
  const int sourceColumn = static_cast<int>(sx0), column = static_cast<int>(sx0 + dx);
  // A copy within one surface downwards walks the rows bottom-up so that no row
  // is read after it was written.
  const bool upwards = &source == this && dy > 0;
  for (int i = 0; i < rows; ++i) {
    const int r = upwards ? rows - 1 - i : i;
    const std::uint32_t* from = source.row(firstSourceRow + r) + sourceColumn;
    std::uint32_t* to = row(firstRow + r) + column;
    if (!transparent) {
      std::memmove(to, from, count * sizeof(std::uint32_t));
    } else if (&source != this) {
      KeyedRow(from, to, count);
    } else {
      for (std::size_t k = 0; k < count; ++k) {
        const std::size_t j = dx > 0 ? count - 1 - k : k;
        if (from[j] != kColorKey) to[j] = from[j];
      }
    }
  }
}

}  // namespace zil::ui
