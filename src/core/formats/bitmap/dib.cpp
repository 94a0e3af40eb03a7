/*
 * A Dib is a handle to a DibSharedImage held through shared_ptr, which several Dibs may share.
 * Reading, resizing and emptying switch the handle to another image. Writing first makes a
 * private, uncompressed copy through MakePrivate, so other holders never see the change. Colors
 * and PixelFormat are public working copies: SwitchTo refreshes them from the image, and
 * ApplyColors writes Colors back. DrawStretched and DibCanvas::CopyTo convert pixels into a 32-bit
 * DrawTarget, clipped to both the target and its clip rectangle, through a reader chosen once for
 * the image's depth.
 */
#include "core/formats/bitmap/dib.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "core/formats/bitmap/bitmap_reader.h"
#include "core/formats/bitmap/graphic_errors.h"
#include "core/formats/bitmap/palette_manager.h"

namespace zil {

namespace {

// An uncompressed copy of `source` of the wished kind: run-length data is
// decoded, any other pixels are copied byte for byte.
std::shared_ptr<DibSharedImage> CopyImage(const DibSharedImage& source, bool memoryImage) {
  if (source.BitCount == 0) {
    // A picture without pixels stays one, of the wished kind.
    auto copy = std::make_shared<DibSharedImage>();
    copy->Colors = source.Colors;
    copy->PixelFormat = source.PixelFormat;
    copy->MemoryImage = memoryImage;
    copy->FileColorCount = source.FileColorCount;
    copy->Alpha = source.Alpha;
    return copy;
  }
  auto copy =
      MakeImage(source.Width, source.Height, source.BitCount, source.PixelFormat, source.Colors, memoryImage, false);
  if (copy->Size > 0) {
    // Decoding writes only the positions the run-length data reaches; every other byte keeps what
    // MakeImage put into the buffer.
    if (source.Compressed) {
      DecodeRunLength(source.PixelData, source.BitCount, source.Width, source.Height, source.RowBytes, copy->Pixels());
    } else {
      // The copy is bounded by both sizes, so a source buffer shorter than the picture leaves the
      // tail of the copy as MakeImage made it.
      std::memcpy(copy->Pixels(), source.PixelData.data(),
                  std::min(static_cast<std::size_t>(copy->Size), source.PixelData.size()));
    }
  }
  copy->FileColorCount = source.FileColorCount;
  copy->Alpha = source.Alpha;
  return copy;
}

// Calls `body` with a reader (buffer row, column) -> device colour suited to the
// image's depth, so that the pixel loops carry no per-pixel switch.
template <typename Body>
void WithPixelReader(const DibSharedImage& image, const DeviceColorTable* table, Body&& body) {
  switch (image.BitCount) {
    case 8: body([table](const std::uint8_t* row, std::int32_t x) { return (*table)[row[x]]; }); break;
    case 4:
      body([table](const std::uint8_t* row, std::int32_t x) {
        // Two pixels share a byte, high nibble first: x = 0 shifts by 4, and x = 1 shifts by 0.
        return (*table)[(row[x >> 1] >> ((~x & 1) << 2)) & 0x0F];
      });
      break;
    case 1:
      // Eight pixels share a byte, with bit 7 leftmost: x = 10 reads byte 1, shifted by 7 - 2 = 5.
      body([table](const std::uint8_t* row, std::int32_t x) { return (*table)[(row[x >> 3] >> (7 - (x & 7))) & 1]; });
      break;
    case 16: {
      // The channel converters are built once, outside the pixel loop, and captured by reference.
      // That holds only because body runs before this block ends.
      const ChannelLevels red(static_cast<std::uint32_t>(image.PixelFormat.RedMask));
      const ChannelLevels green(static_cast<std::uint32_t>(image.PixelFormat.GreenMask));
      const ChannelLevels blue(static_cast<std::uint32_t>(image.PixelFormat.BlueMask));
      body([&](const std::uint8_t* row, std::int32_t x) {
        const std::uint8_t* at = row + 2 * x;
        // 16-bit pixels are stored little-endian.
        const std::uint32_t pixel = at[0] | (std::uint32_t{at[1]} << 8);
        return DeviceColor(red(pixel), green(pixel), blue(pixel));
      });
      break;
    }
    case 24:
      body([](const std::uint8_t* row, std::int32_t x) {
        const std::uint8_t* at = row + 3 * x;
        // Bytes are stored blue, green, red, so they are passed over in reverse.
        return DeviceColor(at[2], at[1], at[0]);
      });
      break;
    case 32:  // always the 8-8-8 format
      body([](const std::uint8_t* row, std::int32_t x) {
        const std::uint8_t* at = row + 4 * x;
        // The fourth byte is not read, so alpha plays no part in drawing.
        return DeviceColor(at[2], at[1], at[0]);
      });
      break;
    // For any other depth, body is never called and nothing is drawn.
    default: break;
  }
}

// Walks 0, 1, 2, ... through `count` source positions spread over `span`
// destination positions (count * i / span, truncated) without dividing per step.
class StepMap {
 public:
  // Example with start 0, count 3 and span 5: whole is 0 and part is 3, so the values run 0, 0, 1,
  // 1, 2, which equals 3 * i / 5. A nonzero start resumes partway, as when the left edge is
  // clipped.
  StepMap(std::int64_t start, std::int64_t count, std::int64_t span)
      : span_(span), whole_(count / span), part_(count % span) {
    const std::int64_t scaled = start * count;
    value_ = scaled / span;
    rest_ = scaled % span;
  }
  std::int64_t Value() const { return value_; }
  void Next() {
    value_ += whole_;
    rest_ += part_;
    // part_ and rest_ both stay below span_, so a single carry is enough to keep rest_ in range.
    if (rest_ >= span_) {
      rest_ -= span_;
      ++value_;
    }
  }

 private:
  std::int64_t span_, whole_, part_, value_ = 0, rest_ = 0;
};

// Half-open box: columns X0 up to, but not including, X1, and likewise for rows.
struct ClipBox {
  std::int64_t X0, Y0, X1, Y1;
  bool Empty() const { return X0 >= X1 || Y0 >= Y1; }
};

ClipBox ClipToTarget(const DrawTarget& target, std::int64_t left, std::int64_t top, std::int64_t right,
                     std::int64_t bottom) {
  // The intersection of the wished area, the target's bounds and its clip rectangle.
  return {std::max({left, std::int64_t{0}, std::int64_t{target.Clip.Left}}),
          std::max({top, std::int64_t{0}, std::int64_t{target.Clip.Top}}),
          std::min({right, std::int64_t{target.Width}, std::int64_t{target.Clip.Right}}),
          std::min({bottom, std::int64_t{target.Height}, std::int64_t{target.Clip.Bottom}})};
}

}  // namespace

// Every new Dib starts on the shared empty image and takes its colours and format as working
// copies.
Dib::Dib() : image_(EmptyImage()) {
  Colors = image_->Colors;
  PixelFormat = image_->PixelFormat;
}

Dib::~Dib() = default;

void Dib::SwitchTo(std::shared_ptr<DibSharedImage> image) {
  // Switching to the image already held returns early, so unapplied edits to Colors and
  // PixelFormat survive. Any other switch overwrites them with the new image's values.
  if (image == image_) return;
  image_ = std::move(image);
  Colors = image_->Colors;
  PixelFormat = image_->PixelFormat;
}

void Dib::Assign(const Dib& source) {
  // Only the pointer is shared. A later write on either side copies the image, because use_count
  // is then above 1.
  if (&source != this) SwitchTo(source.image_);
}

void Dib::ReadBitmapFile(const std::string& name) {
  const FileBytes bytes = ReadWholeFile(name);
  ReadBitmapBytes(bytes);
}

void Dib::ReadBitmapBytes(std::span<const std::uint8_t> bytes) {
  auto image = ReadBitmapStream(bytes, image_->MemoryImage);
  // A null result, from an empty stream, leaves the current image in place. The new image keeps
  // the current one's memory-image kind.
  if (image) SwitchTo(std::move(image));
}

std::int32_t Dib::Width() const { return image_->Width; }
std::int32_t Dib::Height() const { return image_->Height; }
std::int32_t Dib::BitCount() const { return image_->BitCount; }
std::int32_t Dib::RowBytes() const { return image_->RowBytes; }
std::int32_t Dib::PaletteCount() const { return image_->PaletteCount; }
bool Dib::Empty() const { return image_->Size == 0; }
bool Dib::IsMemoryImage() const { return image_->MemoryImage; }
bool Dib::IsCompressed() const { return image_->Compressed; }
std::int32_t Dib::FileColorCount() const { return image_->FileColorCount; }
AlphaUse Dib::Alpha() const { return image_->Alpha; }

std::uint8_t* Dib::PixelBuffer() {
  // Making the image private first keeps writes through the returned pointer from reaching other
  // holders, and decodes run-length data.
  MakePrivate(true);
  return image_->Size > 0 ? image_->Pixels() : nullptr;
}

void Dib::ChangeWidth(std::int32_t width) {
  if (width <= 0) {
    MakeEmpty();
  } else if (Empty()) {
    // An empty picture becomes 8-bit, at least 1 row high: from 0 by 0, ChangeWidth(10) gives 10
    // by 1.
    ChangeFormat(width, std::max(Height(), 1), 8);
  } else {
    ChangeFormat(width, Height(), BitCount());
  }
}

void Dib::ChangeHeight(std::int32_t height) {
  if (height <= 0) {
    MakeEmpty();
  } else if (Empty()) {
    ChangeFormat(std::max(Width(), 1), height, 8);
  } else {
    ChangeFormat(Width(), height, BitCount());
  }
}

void Dib::ChangeFormat(std::int32_t width, std::int32_t height, std::int32_t bitCount) {
  // An edited PixelFormat counts as a change, so it alone makes a new image even at the same size
  // and depth.
  if (width == Width() && height == Height() && bitCount == BitCount() && PixelFormat.SameMasks(image_->PixelFormat)) {
    return;
  }
  if (width <= 0 || height <= 0) {
    MakeEmpty();
    return;
  }
  // A fresh image is built from the working Colors and PixelFormat; the old pixels are not copied
  // into it.
  SwitchTo(MakeImage(width, height, bitCount, PixelFormat, Colors, image_->MemoryImage, false));
}

void Dib::MakeEmpty() { SwitchTo(EmptyImage()); }

void Dib::MakePrivate(bool forWriting) {
  // A copy is made when the image is shared or still run-length data. It is a memory image only
  // when it is wanted for writing and the old one was one.
  if (image_.use_count() > 1 || image_->Compressed) {
    SwitchTo(CopyImage(*image_, forWriting && image_->MemoryImage));
  }
}

void Dib::MakeDrawable() {
  // A memory image is always replaced by a copy that is not a memory image, even when it is not
  // shared.
  if (image_->MemoryImage) SwitchTo(CopyImage(*image_, false));
}

void Dib::ApplyColors() {
  if (Colors == image_->Colors) return;
  // Kept aside because MakePrivate's SwitchTo overwrites Colors with the image's own table, and
  // restored just after.
  const ColorTable wanted = Colors;
  MakePrivate(true);
  Colors = wanted;
  DibSharedImage& image = *image_;
  image.Colors = wanted;
  image.PaletteChanged = true;
  // The palette bytes in HeaderBlock are updated too, 4 bytes per entry, so they match Colors.
  if (image.Size > 0 && image.PaletteCount > 0) {
    std::memcpy(image.HeaderBlock.data() + image.ColorPosition, wanted.data(),
                static_cast<std::size_t>(4 * image.PaletteCount));
  }
}

std::shared_ptr<const DeviceColorTable> Dib::PaletteHandle() {
  DibSharedImage& image = *image_;
  if (image.PaletteCount == 0) return nullptr;
  // The device table is rebuilt only after a colour change, releasing the old handle before
  // acquiring the new one. Callers holding the returned pointer keep their table alive.
  if (image.PaletteChanged) {
    image.PaletteChanged = false;
    PaletteManager& manager = PaletteManager::Instance();
    manager.ReleasePalette(image.PaletteHandle);
    image.PaletteHandle = manager.AcquirePalette(image.Colors, image.PaletteCount);
  }
  return image.PaletteHandle;
}

void Dib::DrawStretched(DrawTarget& target, const Rect& rect) {
  if (Empty() || target.Bits == nullptr) return;
  const std::int64_t rectWidth = std::int64_t{rect.Right} - rect.Left;
  const std::int64_t rectHeight = std::int64_t{rect.Bottom} - rect.Top;
  // A zero-sized or inverted rectangle draws nothing.
  if (rectWidth <= 0 || rectHeight <= 0) return;
  const ClipBox box = ClipToTarget(target, rect.Left, rect.Top, rect.Right, rect.Bottom);
  if (box.Empty()) return;
  // Run-length data is decoded once into this bitmap's own copy.
  if (image_->Compressed) MakePrivate(true);

  const DibSharedImage& image = *image_;
  // Null for images without a palette; the 16-, 24- and 32-bit readers never use it.
  const auto table = PaletteHandle();  // held for the whole draw
  const std::size_t count = static_cast<std::size_t>(box.X1 - box.X0);

  // Source column of every drawn target column, once per call; kept between
  // calls so that drawing many cells allocates nothing.
  thread_local std::vector<std::int32_t> columns;
  columns.resize(count);
  // Starting at box.X0 - rect.Left covers a clipped left edge. A 3-pixel-wide image over 5 target
  // columns gives columns 0, 0, 1, 1, 2.
  StepMap column(box.X0 - rect.Left, image.Width, rectWidth);
  for (std::size_t i = 0; i < count; ++i, column.Next()) columns[i] = static_cast<std::int32_t>(column.Value());

  const std::uint8_t* pixels = image.PixelData.data();
  // Only horizontal growth is tested here; repeated rows are caught separately below.
  const bool growing = rectWidth > image.Width;
  WithPixelReader(image, table.get(), [&](auto pixelAt) {
    StepMap sourceRow(box.Y0 - rect.Top, image.Height, rectHeight);
    std::int64_t convertedRow = -1;
    const std::uint32_t* converted = nullptr;
    for (std::int64_t y = box.Y0; y < box.Y1; ++y, sourceRow.Next()) {
      std::uint32_t* out = target.Row(static_cast<int>(y)) + box.X0;
      // Growing vertically maps several target rows to one source row, and the previous target row
      // already holds its colours.
      if (sourceRow.Value() == convertedRow) {
        // A repeated source row (growing): the row just drawn is the same.
        std::memcpy(out, converted, count * sizeof(std::uint32_t));
        continue;
      }
      // Picture row 0 is the top, the last row of the buffer.
      const std::uint8_t* row = pixels + static_cast<std::size_t>(image.Height - 1 - sourceRow.Value()) *
                                             static_cast<std::size_t>(image.RowBytes);
      if (growing) {
        // Neighbouring target columns repeat a source column: convert it once.
        std::int32_t last = -1;
        std::uint32_t color = 0;
        for (std::size_t i = 0; i < count; ++i) {
          if (columns[i] != last) {
            last = columns[i];
            color = pixelAt(row, last);
          }
          out[i] = color;
        }
      } else {
        for (std::size_t i = 0; i < count; ++i) out[i] = pixelAt(row, columns[i]);
      }
      convertedRow = sourceRow.Value();
      // Points into the target row just written, which the next repeated row copies from.
      converted = out;
    }
  });
}

DibCanvas& Dib::DrawingCanvas() {
  MakeDrawable();  // nothing to do once the image is a system image
  // The canvas is made once and kept; it is bound to this Dib.
  if (!canvas_) canvas_ = std::make_unique<DibCanvas>(*this);
  return *canvas_;
}

void DibCanvas::CopyTo(DrawTarget& target, int x, int y, const Rect& source) {
  if (target.Bits == nullptr) return;
  // A picture read since the canvas was made may still be run-length data.
  if (owner_.IsCompressed()) owner_.MakePrivate(false);
  const std::shared_ptr<DibSharedImage>& held = owner_.Image();
  if (held->Size == 0) return;
  const DibSharedImage& image = *held;

  // Clip the source to the picture, then its target place to the target.
  const std::int64_t sx0 = std::max<std::int64_t>(source.Left, 0);
  const std::int64_t sy0 = std::max<std::int64_t>(source.Top, 0);
  const std::int64_t sx1 = std::min<std::int64_t>(source.Right, image.Width);
  const std::int64_t sy1 = std::min<std::int64_t>(source.Bottom, image.Height);
  if (sx0 >= sx1 || sy0 >= sy1) return;
  // d is the shift from picture to target coordinates, and is applied to the clipped source
  // corners.
  const std::int64_t dx = std::int64_t{x} - source.Left;  // target = source + d
  const std::int64_t dy = std::int64_t{y} - source.Top;
  const ClipBox box = ClipToTarget(target, sx0 + dx, sy0 + dy, sx1 + dx, sy1 + dy);
  if (box.Empty()) return;

  const auto table = owner_.PaletteHandle();
  const std::uint8_t* pixels = image.PixelData.data();
  WithPixelReader(image, table.get(), [&](auto pixelAt) {
    for (std::int64_t ty = box.Y0; ty < box.Y1; ++ty) {
      // The box lies within the clipped source shifted by d, so pictureRow stays in [sy0, sy1) and
      // the column tx - dx stays in [sx0, sx1).
      const std::int64_t pictureRow = ty - dy;
      const std::uint8_t* row =
          pixels + static_cast<std::size_t>(image.Height - 1 - pictureRow) * static_cast<std::size_t>(image.RowBytes);
      std::uint32_t* out = target.Row(static_cast<int>(ty));
      for (std::int64_t tx = box.X0; tx < box.X1; ++tx) out[tx] = pixelAt(row, static_cast<std::int32_t>(tx - dx));
    }
  });
}

}  // namespace zil
