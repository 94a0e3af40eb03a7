#pragma once
// Dib: an in-memory device-independent bitmap with a 256-entry colour table and
// bottom-up rows. Pictures share their pixel record by reference and copy it
// before a change (copy-on-write).
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/formats/bitmap/dib_image.h"
#include "core/formats/bitmap/draw_target.h"

namespace zil {

class DibCanvas;

class Dib {
 public:
  Dib();  // refers to the shared empty image
  ~Dib();
  Dib(const Dib&) = delete;
  Dib& operator=(const Dib&) = delete;

  // Reads a bitmap file into a new memory image. Raises GraphicError subclasses
  // with the fixed messages; on any error the bitmap keeps the image it had.
  void ReadBitmapFile(const std::string& name);
  // The same for a whole file already in memory (a fuzzer can drive this one).
  void ReadBitmapBytes(std::span<const std::uint8_t> bytes);

  std::int32_t Width() const;
  std::int32_t Height() const;
  std::int32_t BitCount() const;
  std::int32_t RowBytes() const;
  std::int32_t PaletteCount() const;
  bool Empty() const;          // true exactly when the image has no pixels
  bool IsMemoryImage() const;  // false once made drawable
  bool IsCompressed() const;   // still holds run-length data
  // Colour entries the last read bitmap file held (0..256; entries from there on
  // in Colors are 0). 0 for a picture that was not read from a file.
  std::int32_t FileColorCount() const;
  // What the fourth byte of 32-bit pixels holds, as the last read bitmap file's alpha
  // mask said (Unstated for a file without one, and for a picture not read from a file).
  AlphaUse Alpha() const;

  // Refers to the image of `source` as well (both copy it before a change).
  void Assign(const Dib& source);

  // Private, uncompressed pixels of this bitmap alone: RowBytes() * Height() bytes,
  // the bottom row first. Null for an empty bitmap.
  std::uint8_t* PixelBuffer();

  void ChangeWidth(std::int32_t width);
  void ChangeHeight(std::int32_t height);
  void ChangeFormat(std::int32_t width, std::int32_t height, std::int32_t bitCount);
  void MakeEmpty();
  void MakePrivate(bool forWriting);
  void MakeDrawable();

  // Callers write a whole colour table here, then call ApplyColors.
  ColorTable Colors{};
  ChannelMasks PixelFormat{};
  void ApplyColors();

  // The image's colour table as drawing colours (0x00RRGGBB), shared between all
  // images with an equal palette; null for pictures of more than 8 bits per pixel.
  std::shared_ptr<const DeviceColorTable> PaletteHandle();

  // The whole picture scaled into `rect` of `target`, upright, with its colour
  // table: rows and columns are dropped when shrinking and repeated when growing.
  // Clipped to the target and its clip rectangle. An empty bitmap draws nothing.
  void DrawStretched(DrawTarget& target, const Rect& rect);

  // The canvas a grid cell copies unstretched parts of the picture from.
  // Makes the image drawable first; the same object on every request.
  DibCanvas& DrawingCanvas();

  // The record currently referred to (for tests and the reader).
  const std::shared_ptr<DibSharedImage>& Image() const { return image_; }

 private:
  void SwitchTo(std::shared_ptr<DibSharedImage> image);

  std::shared_ptr<DibSharedImage> image_;
  std::unique_ptr<DibCanvas> canvas_;
};

// Copies parts of a drawable picture, upright and converted through its colour
// table, into a draw target. Coordinates are the picture's: (0, 0) is its top-left pixel.
class DibCanvas {
 public:
  explicit DibCanvas(Dib& owner) : owner_(owner) {}
  // Copies `source` (picture coordinates) with its top-left at (x, y) of `target`,
  // clipped to the picture, the target and the target's clip rectangle.
  void CopyTo(DrawTarget& target, int x, int y, const Rect& source);

 private:
  Dib& owner_;
};

}  // namespace zil
