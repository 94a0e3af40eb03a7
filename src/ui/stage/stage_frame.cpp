#include "ui/stage/stage_frame.h"

#include <QImage>
#include <algorithm>
#include <cstring>
#include <vector>

#include "ui/preview/preview_frame.h"
#include "ui/stage/stage_viewport.h"

namespace zil::ui {

namespace {

// An image in view: where its pixels lie and the image columns of it the view shows.
struct PlacedLayer {
  const std::uint8_t* pixels;
  std::size_t size;
  std::size_t stride;
  int left, top, width, height;
  int firstColumn, lastColumn;  // image columns in view, inclusive
  const std::uint32_t* colors;
};

// The pixel grid's colour over `color`: three quarters of it, lightened over dark colours,
// so that the edges show, faintly, on every colour.
inline std::uint32_t GridShade(std::uint32_t color) {
  const std::uint32_t r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
  const std::uint32_t light = (2 * r + 5 * g + b) >> 3;
  const std::uint32_t threeQuarters = ((color >> 1) & 0x7F7F7Fu) + ((color >> 2) & 0x3F3F3Fu);
  return 0xFF000000u | (threeQuarters + (light > 127 ? 0u : 0x404040u));
}

// One image row of layer `layer` onto `composed` (whose first element is image column
// `firstColumn`), transparent pixels left alone. A pixel block shorter than the entry's
// size shows index 0 where it has no bytes, as the preview does.
void ComposeRow(const PlacedLayer& layer, int row, int firstColumn, std::uint32_t* composed) {
  const std::size_t sourceRow = static_cast<std::size_t>(layer.height - 1 - (row - layer.top));
  const std::size_t rowStart = sourceRow * layer.stride;
  const int from = layer.firstColumn - layer.left;
  const int count = layer.lastColumn - layer.firstColumn + 1;
  std::uint32_t* out = composed + (layer.firstColumn - firstColumn);
  const std::uint32_t* colors = layer.colors;
  if (rowStart + static_cast<std::size_t>(from + count) <= layer.size) {
    const std::uint8_t* source = layer.pixels + rowStart + from;
    for (int i = 0; i < count; ++i) {
      const std::uint32_t color = colors[source[i]];
      if (color != 0) out[i] = color;
    }
    return;
  }
  for (int i = 0; i < count; ++i) {
    const std::size_t at = rowStart + static_cast<std::size_t>(from + i);
    const std::uint32_t color = colors[at < layer.size ? layer.pixels[at] : 0];
    if (color != 0) out[i] = color;
  }
}

// The layers in view, bottom first.
std::vector<PlacedLayer> PlaceLayers(std::span<const StageLayer> layersTopFirst, const QRect& inView) {
  std::vector<PlacedLayer> placed;
  placed.reserve(layersTopFirst.size());
  for (auto layer = layersTopFirst.rbegin(); layer != layersTopFirst.rend(); ++layer) {
    if (layer->entry == nullptr || layer->colors == nullptr) continue;
    const ImageEntry& entry = *layer->entry;
    const QRect shown = LayerBox(entry).intersected(inView);
    if (shown.isEmpty()) continue;
    placed.push_back(PlacedLayer{entry.Pixels.data(), entry.Pixels.size(),
                                 static_cast<std::size_t>(RowStride(entry.Width)), entry.PX, entry.PY, entry.Width,
                                 entry.Height, shown.left(), shown.right(), layer->colors->data()});
  }
  return placed;
}

}  // namespace

StageColors StageColorsOf(const PaletteBytes& palette) {
  StageColors colors{};
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const std::uint32_t b = palette[4 * i], g = palette[4 * i + 1], r = palette[4 * i + 2];
    const std::uint32_t rgb = (r << 16) | (g << 8) | b;
    colors[i] = rgb == 0 ? 0 : 0xFF000000u | rgb;
  }
  return colors;
}

QRect PreviewArea() { return QRect(-kPreviewOriginX, -kPreviewOriginY, kPreviewWidth, kPreviewHeight); }

QRect LayerBox(const ImageEntry& entry) {
  if (entry.Width <= 0 || entry.Height <= 0) return QRect();
  return QRect(entry.PX, entry.PY, entry.Width, entry.Height);
}

bool LayerCovers(const StageLayer& layer, QPoint point) {
  if (layer.entry == nullptr || layer.colors == nullptr) return false;
  const ImageEntry& entry = *layer.entry;
  if (!LayerBox(entry).contains(point)) return false;
  const std::size_t sourceRow = static_cast<std::size_t>(entry.Height - 1 - (point.y() - entry.PY));
  const std::size_t at =
      sourceRow * static_cast<std::size_t>(RowStride(entry.Width)) + static_cast<std::size_t>(point.x() - entry.PX);
  const std::uint8_t index = at < entry.Pixels.size() ? entry.Pixels.data()[at] : 0;
  return (*layer.colors)[index] != 0;
}

void DrawStageLayers(QImage& frame, const StageViewport& view, std::span<const StageLayer> layersTopFirst,
                     QRgb background) {
  const int width = frame.width(), height = frame.height();
  if (width <= 0 || height <= 0) return;
  const int zoom = view.zoom();
  const QPoint origin = view.origin();
  // The image pixels in view, each at least partly.
  const QPoint first = view.imagePixelAt(QPoint(0, 0));
  const QPoint last = view.imagePixelAt(QPoint(width - 1, height - 1));
  const QRect inView(first, last);
  const std::vector<PlacedLayer> placed = PlaceLayers(layersTopFirst, inView);
  const bool grid = zoom >= StageViewport::kPixelGridZoom;
  const std::uint32_t back = 0xFF000000u | (background & 0xFFFFFFu);
  std::vector<std::uint32_t> composed(static_cast<std::size_t>(inView.width()));
  const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);

  for (int row = inView.top(); row <= inView.bottom(); ++row) {
    std::fill(composed.begin(), composed.end(), back);
    for (const PlacedLayer& layer : placed) {
      if (row >= layer.top && row < layer.top + layer.height) ComposeRow(layer, row, inView.left(), composed.data());
    }
    // The view rows this image row covers: the first is widened, the others copy it.
    const int rowTop = origin.y() + row * zoom;
    const int y0 = std::max(rowTop, 0), y1 = std::min(rowTop + zoom, height);
    auto* out = reinterpret_cast<std::uint32_t*>(frame.scanLine(y0));
    int x = origin.x() + inView.left() * zoom;
    for (const std::uint32_t color : composed) {
      const int x0 = std::max(x, 0), x1 = std::min(x + zoom, width);
      std::fill(out + x0, out + x1, color);
      if (grid && x >= 0) out[x] = GridShade(color);
      x += zoom;
    }
    for (int y = y0 + 1; y < y1; ++y) std::memcpy(frame.scanLine(y), out, rowBytes);
    if (grid && rowTop >= 0) {
      for (int i = 0; i < width; ++i) out[i] = GridShade(out[i]);
    }
  }
}

}  // namespace zil::ui
