#include "core/formats/bitmap/bitmap_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <string>

#include "core/file_access/regular_file.h"
#include "core/formats/bitmap/graphic_errors.h"

namespace zil {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kCoreHeaderSize = 12;
// Later information headers begin as the 40-byte one and add to it: 52 bytes the red,
// green and blue masks, 56 the alpha mask, 108 colour-space data and 124 a colour
// profile's place (neither of which changes the pixels read here).
constexpr std::uint32_t kLongerHeaderSizes[] = {52, 56, 108, 124};
constexpr std::uint32_t kMasksInHeader = 40;  // where a longer header keeps its masks

enum Compression : std::uint32_t {
  kNone = 0,
  kRunLength8 = 1,
  kRunLength4 = 2,
  kBitFields = 3,
  kJpeg = 4,
  kPng = 5,
  kAlphaBitFields = 6,
};

[[noreturn]] void Invalid() { throw InvalidGraphicError("DIB is invalid"); }
// The same error for a file of a kind this reader knows but does not take, saying which.
[[noreturn]] void Invalid(const std::string& reason) { throw InvalidGraphicError("DIB is invalid: " + reason); }
[[noreturn]] void ShortFile() { throw ReadError("Stream read error"); }

std::uint16_t LE16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }
std::uint32_t LE32(const std::uint8_t* at) {
  return std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16) |
         (std::uint32_t{at[3]} << 24);
}

// Number of consecutive set bits of a mask, counted from its lowest set bit.
int MaskBits(std::uint32_t mask) {
  if (mask == 0) return 0;
  while ((mask & 1) == 0) mask >>= 1;
  int bits = 0;
  while (mask & 1) {
    ++bits;
    mask >>= 1;
  }
  return bits;
}

struct Header {
  std::int64_t Width = 0;
  std::int64_t Height = 0;  // negative: rows stored top-down
  std::int32_t BitCount = 0;
  std::uint32_t Compression = kNone;
  std::uint32_t ImageSize = 0;
  std::uint32_t ColorsUsed = 0;
  bool Core = false;
  // Red, green, blue and alpha masks the header itself holds (MasksHeld of them).
  std::uint32_t Masks[4] = {0, 0, 0, 0};
  int MasksHeld = 0;

  bool BitFields() const { return Compression == kBitFields || Compression == kAlphaBitFields; }
};

bool IsLongerHeaderSize(std::uint32_t size) {
  return std::find(std::begin(kLongerHeaderSizes), std::end(kLongerHeaderSizes), size) != std::end(kLongerHeaderSizes);
}

// `at` holds `size` bytes of a 40-byte or longer information header.
Header InfoHeader(const std::uint8_t* at, std::uint32_t size) {
  Header header;
  header.Width = static_cast<std::int32_t>(LE32(at + 4));
  header.Height = static_cast<std::int32_t>(LE32(at + 8));
  header.BitCount = LE16(at + 14);
  header.Compression = LE32(at + 16);
  header.ImageSize = LE32(at + 20);
  header.ColorsUsed = LE32(at + 32);
  header.MasksHeld = static_cast<int>(std::min<std::uint32_t>((size - kMasksInHeader) / 4, 4));
  for (int i = 0; i < header.MasksHeld; ++i)
    header.Masks[i] = LE32(at + kMasksInHeader + 4 * static_cast<std::size_t>(i));
  return header;
}

// Refuses, naming it, a compression that this reader does not decode.
void CheckCompression(const Header& header) {
  switch (header.Compression) {
    case kNone:
    case kRunLength8:
    case kRunLength4:
    case kBitFields:
    case kAlphaBitFields: return;
    case kJpeg: Invalid("JPEG pixels (compression 4) are not read");
    case kPng: Invalid("PNG pixels (compression 5) are not read");
    default: Invalid("compression " + std::to_string(header.Compression) + " is unknown");
  }
}

// What the alpha mask says of the fourth byte of 32-bit pixels: only bit-field masks
// count, as the masks of an uncompressed file are not used.
AlphaUse AlphaOf(const Header& header) {
  if (header.BitCount != 32 || !header.BitFields() || header.MasksHeld < 4) return AlphaUse::Unstated;
  if (header.Masks[3] == 0) return AlphaUse::None;
  if (header.Masks[3] == 0xFF000000u) return AlphaUse::FourthByte;
  throw InvalidGraphicOperationError("PixelFormat in invalid");
}

}  // namespace

FileBytes ReadWholeFile(const std::string& name) {
  const RegularFile file(name);
  // Anything but a regular file gets the same fixed message as a file that cannot be opened.
  if (!file.IsOpen()) throw FileOpenError("Cannot open file " + name, file.Error());
  // A file larger than memory can hold, or than any picture this reader makes (headers
  // and colour table included), cannot become a picture either.
  constexpr std::uint64_t kLongestFile = static_cast<std::uint64_t>(kMaxImageBytes) + 65536;
  if (file.Size() > kLongestFile) throw OutOfResourcesError("DIB cannot be made");
  FileBytes bytes;
  try {
    bytes.resize(static_cast<std::size_t>(file.Size()));
  } catch (const std::bad_alloc&) {
    throw OutOfResourcesError("DIB cannot be made");
  }
  // The size was taken when the file was opened: a file that shrinks meanwhile gives
  // fewer bytes, one that grows is read up to that size.
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const long got = file.ReadSome(bytes.data() + filled, bytes.size() - filled);
    if (got < 0) throw ReadError("Stream read error");
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

std::shared_ptr<DibSharedImage> ReadBitmapStream(std::span<const std::uint8_t> file, bool memoryImage) {
  if (file.empty()) return nullptr;
  if (file.size() < kFileHeaderSize || file[0] != 'B' || file[1] != 'M') Invalid();
  return ReadBitmapBody(file, kFileHeaderSize, LE32(file.data() + 10), memoryImage);
}

std::shared_ptr<DibSharedImage> ReadBitmapBody(std::span<const std::uint8_t> file, std::size_t bodyStart,
                                               std::uint32_t pixelOffset, bool memoryImage) {
  const std::size_t fileSize = file.size();
  std::size_t pos = std::min(bodyStart, fileSize);
  auto left = [&] { return fileSize - pos; };
  const std::uint8_t* data = file.data();

  if (left() == 0) {
    // Nothing after the file header: a picture without pixels.
    auto image = std::make_shared<DibSharedImage>(*EmptyImage());
    image->MemoryImage = memoryImage;
    return image;
  }
  if (left() < 4) Invalid();

  Header header;
  const std::uint32_t headerSize = LE32(data + pos);
  if (headerSize == kInfoHeaderSize || IsLongerHeaderSize(headerSize)) {
    if (left() < headerSize) ShortFile();
    header = InfoHeader(data + pos, headerSize);
    pos += headerSize;
  } else if (headerSize == kCoreHeaderSize) {
    if (left() < kCoreHeaderSize) ShortFile();
    const std::uint8_t* at = data + pos;
    header.Width = LE16(at + 4);
    header.Height = LE16(at + 6);
    header.BitCount = LE16(at + 10);
    header.Core = true;
    pos += kCoreHeaderSize;
  } else if (headerSize == 16 || headerSize == 64) {
    Invalid("an OS/2 2.x header (" + std::to_string(headerSize) + " bytes) is not read");
  } else {
    Invalid("a " + std::to_string(headerSize) +
            "-byte information header is not read (only 12, 40, 52, 56, 108 and 124 bytes)");
  }
  CheckCompression(header);

  // Pixel format: bit fields give three masks (and alpha bit fields an alpha mask), which
  // follow a header that does not hold them; else 16 bits are 5-5-5.
  ChannelMasks format = MakePixelFormat(8, 8, 8);
  const std::uint32_t* masks = header.Masks;
  if (header.BitFields()) {
    const int wanted = header.Compression == kAlphaBitFields ? 4 : 3;
    for (; header.MasksHeld < wanted; ++header.MasksHeld, pos += 4) {
      if (left() < 4) ShortFile();
      header.Masks[header.MasksHeld] = LE32(data + pos);
    }
    format = MakePixelFormat(MaskBits(masks[0]), MaskBits(masks[1]), MaskBits(masks[2]));
  } else if (header.BitCount == 16) {
    format = MakePixelFormat(5, 5, 5);
  }

  // Colour table: file entries first, the rest stays zero.
  std::uint32_t colorCount = header.ColorsUsed;
  if (colorCount == 0 && header.BitCount <= 8) colorCount = 1u << header.BitCount;
  colorCount = std::min<std::uint32_t>(colorCount, 256);
  const std::size_t entryBytes = header.Core ? 3 : 4;
  if (left() < colorCount * entryBytes) ShortFile();
  ColorTable colors{};
  for (std::size_t i = 0; i < colorCount; ++i) {
    std::memcpy(colors.data() + i * 4, data + pos + i * entryBytes, 3);
    if (!header.Core) colors[i * 4 + 3] = data[pos + i * 4 + 3];
  }
  pos += colorCount * entryBytes;
  const std::size_t colorEnd = pos;

  CheckImageFormat(header.BitCount, format);
  // The format is built from the mask widths only; masks at other places than
  // the ones it stands for would show the picture in wrong colours.
  if (header.BitFields() && (masks[0] != static_cast<std::uint32_t>(format.RedMask) ||
                             masks[1] != static_cast<std::uint32_t>(format.GreenMask) ||
                             masks[2] != static_cast<std::uint32_t>(format.BlueMask))) {
    throw InvalidGraphicOperationError("PixelFormat in invalid");
  }
  const AlphaUse alpha = AlphaOf(header);
  if (header.Width < 0) Invalid();
  const bool runLength = header.Compression == kRunLength8 || header.Compression == kRunLength4;
  // 8-bit run-length data only for 8-bit pictures, 4-bit data only for 4-bit ones;
  // run-length data is always stored bottom-up.
  if (header.Compression == kRunLength8 && header.BitCount != 8) Invalid();
  if (header.Compression == kRunLength4 && header.BitCount != 4) Invalid();
  if (runLength && header.Height < 0) Invalid();

  const std::int64_t width = header.Width;
  const std::int64_t height = header.Height < 0 ? -header.Height : header.Height;
  const std::int64_t rowBytes = RowBytesFor(width, header.BitCount);
  if (height > INT32_MAX || rowBytes > kMaxImageBytes || rowBytes * height > kMaxImageBytes) Invalid();
  const std::int64_t size = rowBytes * height;

  // The pixels start at the file header's offset when that points past the
  // colour table and into the file (a gap before the pixels), else right after
  // the colour table.
  std::size_t pixelStart = colorEnd;
  if (pixelOffset > colorEnd && pixelOffset < fileSize) pixelStart = pixelOffset;
  const std::size_t pixelBytesLeft = fileSize - pixelStart;
  const std::uint8_t* pixels = data + pixelStart;

  std::shared_ptr<DibSharedImage> image;
  if (!runLength) {
    if (static_cast<std::uint64_t>(size) > pixelBytesLeft) ShortFile();
    // Every byte is copied from the file below, so the block is not zeroed first.
    image = MakeImage(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), header.BitCount, format,
                      colors, memoryImage, false, NewPixels::Unset);
    if (size > 0) {
      if (header.Height >= 0) {
        std::memcpy(image->Pixels(), pixels, static_cast<std::size_t>(size));
      } else {
        // Top-down file: its first row is the top row, the last of the buffer.
        const auto row = static_cast<std::size_t>(rowBytes);
        for (std::int64_t y = 0; y < height; ++y) {
          std::memcpy(image->Pixels() + static_cast<std::size_t>(height - 1 - y) * row,
                      pixels + static_cast<std::size_t>(y) * row, row);
        }
      }
    }
  } else {
    // The image size field counts the run-length bytes; when it is 0 or claims
    // more than the file holds, the data is taken as the rest of the file.
    std::size_t dataBytes = header.ImageSize;
    if (dataBytes == 0 || dataBytes > pixelBytesLeft) dataBytes = pixelBytesLeft;
    // A picture whose decoded size is far beyond what its data can justify is
    // refused before its pixels are made: up to 16 MiB is always allowed, larger
    // pictures need at least one byte of run-length data per 1024 pixel bytes.
    constexpr std::int64_t kFreeDecodedBytes = std::int64_t{16} << 20;
    if (size > std::max<std::int64_t>(kFreeDecodedBytes, 1024 * static_cast<std::int64_t>(dataBytes))) Invalid();
    image = MakeImage(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), header.BitCount, format,
                      colors, memoryImage, true);
    try {
      image->PixelData.assign(pixels, pixels + dataBytes);
    } catch (const std::bad_alloc&) {
      throw OutOfResourcesError("DIB cannot be made");
    }
    const auto stored = static_cast<std::uint32_t>(dataBytes);
    for (int i = 0; i < 4; ++i)
      image->HeaderBlock[20 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(stored >> (8 * i));
  }
  image->FileColorCount = static_cast<std::int32_t>(colorCount);
  image->Alpha = alpha;
  return image;
}

void DecodeRunLength(std::span<const std::uint8_t> data, std::int32_t bitCount, std::int32_t width, std::int32_t height,
                     std::int32_t rowBytes, std::uint8_t* pixels) {
  if (pixels == nullptr || width <= 0 || height <= 0 || (bitCount != 8 && bitCount != 4)) return;
  const bool fourBit = bitCount == 4;
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::size_t pos = 0;
  const std::size_t end = data.size();

  // Pixels beyond the row end are dropped; the caller guarantees 0 <= y < height.
  auto put = [&](std::uint8_t value) {
    if (x >= 0 && x < width) {
      std::uint8_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowBytes);
      if (fourBit) {
        std::uint8_t& byte = row[static_cast<std::size_t>(x) / 2];
        byte = (x & 1) ? static_cast<std::uint8_t>((byte & 0xF0) | (value & 0x0F))
                       : static_cast<std::uint8_t>((byte & 0x0F) | (value << 4));
      } else {
        row[static_cast<std::size_t>(x)] = value;
      }
    }
    ++x;
  };

  while (end - pos >= 2) {
    const std::uint8_t first = data[pos];
    const std::uint8_t second = data[pos + 1];
    pos += 2;
    if (first > 0) {
      for (int i = 0; i < first; ++i) {
        if (fourBit) {
          put((i & 1) ? (second & 0x0F) : (second >> 4));
        } else {
          put(second);
        }
      }
    } else if (second == 0) {
      x = 0;
      if (++y >= height) return;
    } else if (second == 1) {
      return;
    } else if (second == 2) {
      if (end - pos < 2) return;
      x += data[pos];
      y += data[pos + 1];
      pos += 2;
      if (y >= height) return;
    } else {
      const std::size_t literalBytes = fourBit ? (second + 1u) / 2 : second;
      const std::size_t available = std::min(literalBytes, end - pos);
      for (int i = 0; i < second; ++i) {
        const std::size_t at = fourBit ? static_cast<std::size_t>(i) / 2 : static_cast<std::size_t>(i);
        if (at >= available) return;  // the data ends inside the run
        const std::uint8_t byte = data[pos + at];
        put(fourBit ? ((i & 1) ? (byte & 0x0F) : (byte >> 4)) : byte);
      }
      pos += literalBytes;
      if (pos & 1) ++pos;
      if (pos > end) return;
    }
  }
}

}  // namespace zil
