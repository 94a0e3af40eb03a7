#include "ui/preview/preview_frame.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/document/image_library.h"
#include "core/formats/bitmap/dib.h"
#include "ui/preview/pixel_surface.h"

namespace zil::ui {

namespace {

// Pixels of one band of the scratch surface (64 KiB).
constexpr std::int64_t kScratchBandPixels = 16384;
// Rows of the back buffer drawn through every layer together: at the widest preview
// (576 pixels) a band is 36 KiB, which stays in the first-level cache.
constexpr int kBandRows = 16;

}  // namespace

bool BuildPreviewBitmap(const PaletteBytes& palette, const ImageEntry* entry, Dib& dib) {
  if (entry == nullptr) return false;
  dib.MakeDrawable();
  const int stride = entry->Width > 0 ? RowStride(entry->Width) : 0;
  const int height = entry->Height > 0 ? entry->Height : 0;
  dib.ChangeWidth(stride);
  dib.ChangeHeight(height);
  if (stride == 0 || height == 0) {
    dib.MakeEmpty();  // nothing to draw: the frame skips it
    return true;
  }
  static_assert(sizeof(dib.Colors) == sizeof(palette));
  dib.Colors = palette;
  dib.ApplyColors();
  std::uint8_t* pixels = dib.PixelBuffer();
  if (pixels == nullptr) return true;
  const std::size_t size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  // An entry whose buffer is short of its size shows the rest as index 0.
  const std::size_t held = std::min(size, entry->Pixels.size());
  if (held > 0) std::memcpy(pixels, entry->Pixels.data(), held);
  if (held < size) std::memset(pixels + held, 0, size - held);
  return true;
}

bool BuildPreviewBitmap(const ImageLibrary& library, const ImageEntry* entry, Dib& dib) {
  return BuildPreviewBitmap(library.Palette, entry, dib);
}

void DrawGuideLines(PixelSurfaceCanvas& canvas, int width, int height, int zoom) {
  canvas.setPenColor(PixelSurface::colorMatch(kGuideGrey));
  for (int i = 1; i <= kGuideHorizontalLines; ++i) {
    canvas.moveTo(0, kGuideCellHeight * i * zoom);
    canvas.lineTo(width, kGuideCellHeight * i * zoom);
  }
  for (int i = 1; i <= kGuideVerticalLines; ++i) {
    canvas.moveTo(kGuideCellWidth * i * zoom, 0);
    canvas.lineTo(kGuideCellWidth * i * zoom, height);
  }
  canvas.setPenColor(PixelSurface::colorMatch(kGuideSilver));
  canvas.moveTo(0, kGuideReferenceY * zoom);
  canvas.lineTo(width, kGuideReferenceY * zoom);
  canvas.moveTo(kGuideReferenceX * zoom, 0);
  canvas.lineTo(kGuideReferenceX * zoom, height);
}

namespace {

// Each layer stretched onto the scratch surface and drawn from there, from the last
// slot down.
void DrawLayersOneByOne(PixelSurface& backBuffer, PixelSurface& scratch, Dib& dib, int zoom,
                        std::span<const PreviewLayer> layersInSlotOrder) {
  for (std::size_t slot = layersInSlotOrder.size(); slot-- > 0;) {
    const PreviewLayer& layer = layersInSlotOrder[slot];
    int px = 0, py = 0;
    if (!layer || !layer(dib, px, py)) continue;
    if (dib.Empty() || dib.Width() <= 0 || dib.Height() <= 0) continue;  // a 0-wide or 0-high image

    // The magnified image's place on the back buffer, and the part of it that
    // lands there (64-bit: offsets and sizes come from the library file).
    const std::int64_t left = (std::int64_t{px} + kPreviewOriginX) * zoom;
    const std::int64_t top = (std::int64_t{py} + kPreviewOriginY) * zoom;
    const std::int64_t right = left + std::int64_t{dib.Width()} * zoom;
    const std::int64_t bottom = top + std::int64_t{dib.Height()} * zoom;
    const std::int64_t x0 = std::max<std::int64_t>(left, 0), y0 = std::max<std::int64_t>(top, 0);
    const std::int64_t x1 = std::min<std::int64_t>(right, backBuffer.width());
    const std::int64_t y1 = std::min<std::int64_t>(bottom, backBuffer.height());
    if (x0 >= x1 || y0 >= y1) continue;

    // The scratch surface holds that visible part, a band of rows at a time so
    // that what is stretched onto it is still in the cache when it is copied:
    // the image is stretched over the whole magnified rectangle, shifted so that
    // the band falls on the surface.
    const std::int64_t bandRows = std::max<std::int64_t>(kScratchBandPixels / (x1 - x0), 1);
    for (std::int64_t bandTop = y0; bandTop < y1; bandTop += bandRows) {
      const std::int64_t bandBottom = std::min(bandTop + bandRows, y1);
      scratch.setSize(static_cast<int>(x1 - x0), static_cast<int>(bandBottom - bandTop));
      PixelSurfaceCanvas& canvas = scratch.canvas();
      canvas.stretchDraw(Rect{static_cast<int>(left - x0), static_cast<int>(top - bandTop),
                              static_cast<int>(right - x0), static_cast<int>(bottom - bandTop)},
                         dib);
      backBuffer.draw(static_cast<int>(x0), static_cast<int>(bandTop), scratch.clientRect(), scratch, true);
    }
  }
}

}  // namespace

bool DrawPreviewFrame(PixelSurface& backBuffer, PixelSurface& scratch, Dib& dib, const PreviewSettings& settings,
                      std::span<const PreviewLayer> layersInSlotOrder) {
  const int zoom = settings.zoom;
  if (zoom < 1 || zoom > 3 || backBuffer.isEmpty()) return false;

  backBuffer.fill(PixelSurface::colorMatch(settings.backColor));
  if (!settings.hideGrid) {
    PixelSurfaceCanvas& canvas = backBuffer.canvas();
    DrawGuideLines(canvas, backBuffer.width(), backBuffer.height(), zoom);
  }

  // Every layer's bitmap is taken first and the frame then drawn a band of rows at a
  // time, each band going through every layer while it is still in the cache. Layers
  // that are not 8-bit bitmaps (none the editor makes) go one by one instead.
  std::vector<ZoomedImage> images;
  images.reserve(layersInSlotOrder.size());
  for (std::size_t slot = layersInSlotOrder.size(); slot-- > 0;) {
    const PreviewLayer& layer = layersInSlotOrder[slot];
    int px = 0, py = 0;
    if (!layer || !layer(dib, px, py)) continue;
    if (dib.Empty() || dib.Width() <= 0 || dib.Height() <= 0) continue;  // a 0-wide or 0-high image
    ZoomedImage image;
    if (!image.take(dib, (std::int64_t{px} + kPreviewOriginX) * zoom, (std::int64_t{py} + kPreviewOriginY) * zoom,
                    zoom)) {
      DrawLayersOneByOne(backBuffer, scratch, dib, zoom, layersInSlotOrder);
      return true;
    }
    images.push_back(std::move(image));
  }
  if (images.empty()) return true;
  // One magnified row per image.
  scratch.setSize(backBuffer.width(), static_cast<int>(images.size()));
  for (std::size_t i = 0; i < images.size(); ++i) images[i].Zoomed = scratch.row(static_cast<int>(i));
  PixelSurfaceCanvas& canvas = backBuffer.canvas();
  for (int bandTop = 0; bandTop < backBuffer.height(); bandTop += kBandRows) {
    const int bandBottom = std::min(bandTop + kBandRows, backBuffer.height());
    for (ZoomedImage& image : images) canvas.drawZoomedKeyed(image, bandTop, bandBottom);
  }
  return true;
}

}  // namespace zil::ui
