#pragma once
// Off-screen 32-bit surfaces with a source colour key, and a drawing canvas over a
// surface: the preview draws every frame onto them before it is shown.
//
// Pixels are device values 0x00RRGGBB (QImage::Format_RGB32's layout), so black is
// device value 0, which is also every surface's source colour key.
#include <QColor>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/formats/bitmap/dib_image.h"
#include "core/formats/bitmap/draw_target.h"
#include "core/support/default_init_allocator.h"

namespace zil {
class Dib;
}

namespace zil::ui {

class PixelSurface;

// An 8-bit bitmap magnified Zoom (1..3) times with its top-left at (Left, Top), drawn
// a band of rows at a time: Zoomed keeps its last magnified row, so each picture row
// is magnified once however many bands and surface rows it covers.
struct ZoomedImage {
  std::shared_ptr<const DibSharedImage> Image;  // kept while it is drawn
  std::shared_ptr<const DeviceColorTable> Table;
  std::int64_t Left = 0;
  std::int64_t Top = 0;
  int Zoom = 1;
  std::uint32_t* Zoomed = nullptr;  // room for a row as wide as the surface drawn on
  std::int64_t ZoomedRow = -1;      // the picture row Zoomed holds

  // The bitmap's pixels and colours as they are now; false unless it is an
  // uncompressed 8-bit bitmap with a colour table and the zoom is 1..3.
  bool take(Dib& dib, std::int64_t left, std::int64_t top, int zoom);
};

// Drawing on one surface: a one-pixel solid pen, lines and stretched bitmaps.
// Coordinates are the surface's; everything is clipped to the surface.
class PixelSurfaceCanvas {
 public:
  explicit PixelSurfaceCanvas(PixelSurface& surface) : surface_(surface) {}

  void setPenColor(std::uint32_t deviceColor) { pen_ = deviceColor; }
  void moveTo(int x, int y) {
    x_ = x;
    y_ = y;
  }
  // A line from the pen position up to but not including (x, y), which becomes
  // the new pen position.
  void lineTo(int x, int y);
  // The whole bitmap scaled into `rect`, each bitmap pixel repeated or dropped.
  void stretchDraw(const Rect& rect, Dib& dib);
  // Rows fromRow .. toRow - 1 of a magnified image, straight onto the surface with the
  // colour key: the same pixels as stretching the bitmap onto a surface of its own
  // and drawing that transparent, without the surface.
  void drawZoomedKeyed(ZoomedImage& image, int fromRow, int toRow);

 private:
  PixelSurface& surface_;
  std::uint32_t pen_ = 0;
  int x_ = 0;
  int y_ = 0;
};

// An off-screen surface of 32-bit device values. Its source colour key is device
// value 0: a transparent Draw skips source pixels of that value.
class PixelSurface {
 public:
  static constexpr std::uint32_t kColorKey = 0;

  PixelSurface();
  ~PixelSurface();
  PixelSurface(const PixelSurface&) = delete;
  PixelSurface& operator=(const PixelSurface&) = delete;

  // Makes a new surface of w x h pixels whose contents are undefined until drawn;
  // w or h <= 0 leaves no surface. Raises zil::OutOfResourcesError("Surface cannot be
  // made") when the memory cannot be had.
  void setSize(int width, int height);
  // Releases the surface's pixels; the object stays, with no surface.
  void release();

  bool isEmpty() const { return width_ <= 0 || height_ <= 0; }
  int width() const { return width_; }
  int height() const { return height_; }
  Rect clientRect() const { return Rect{0, 0, width_, height_}; }

  // The device value for a colour.
  static std::uint32_t colorMatch(const QColor& color);
  // The device value for an RGB colour (its alpha is dropped).
  static constexpr std::uint32_t colorMatch(QRgb rgb) { return rgb & 0x00FFFFFFu; }

  // Colours every pixel.
  void fill(std::uint32_t deviceColor);

  // The surface's drawing canvas (the same object each time).
  PixelSurfaceCanvas& canvas() { return canvas_; }

  // Copies `sourceRect` of `source` with its top-left at (x, y), clipped to both
  // surfaces; when `transparent`, source pixels equal to the colour key are skipped.
  void draw(int x, int y, const Rect& sourceRect, const PixelSurface& source, bool transparent);

  // Raw access: the surface as a draw target (null bits when empty), one pixel,
  // and a row of pixels.
  DrawTarget target();
  std::uint32_t pixel(int x, int y) const { return bits_[static_cast<std::size_t>(y) * width_ + x]; }
  const std::uint32_t* row(int y) const { return bits_.data() + static_cast<std::size_t>(y) * width_; }
  std::uint32_t* row(int y) { return bits_.data() + static_cast<std::size_t>(y) * width_; }

 private:
  using Pixels = std::vector<std::uint32_t, DefaultInitAllocator<std::uint32_t>>;
  Pixels bits_;  // width_ * height_ pixels, top row first
  int width_ = 0;
  int height_ = 0;
  PixelSurfaceCanvas canvas_{*this};
};

}  // namespace zil::ui
