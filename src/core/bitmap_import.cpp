#include "core/bitmap_import.h"

#include <algorithm>
#include <cerrno>
#include <array>
#include <cstring>
#include <new>

#include "core/dib.h"
#include "core/graphic_errors.h"

namespace zil {

namespace {

constexpr int kLargestSide = 32767;  // width and height are 16-bit signed in an entry

// What each palette index becomes: 0 turns into 52 first, then the transparent
// index turns into 0. With index 52 both 0 and 52 end as 0.
std::array<std::uint8_t, 256> TransparencyMap(int transparentIndex) {
  std::array<std::uint8_t, 256> map{};
  for (int value = 0; value < 256; ++value) {
    int mapped = value;
    if (transparentIndex != 0) {
      if (mapped == 0) mapped = 52;
      if (mapped == transparentIndex) mapped = 0;
    }
    map[static_cast<std::size_t>(value)] = static_cast<std::uint8_t>(mapped);
  }
  return map;
}

// The substitution of TransparencyMap for one 8-bit row, written with compares
// rather than a table so the compiler can work on many pixels at a time.
void SubstituteRow(const std::uint8_t* source, std::uint8_t* target, int width, int transparentIndex) {
  const bool matches = transparentIndex > 0 && transparentIndex < 256;
  const auto transparent = static_cast<std::uint8_t>(matches ? transparentIndex : 0);
  for (int x = 0; x < width; ++x) {
    const std::uint8_t value = source[x] == 0 ? 52 : source[x];
    target[x] = (matches && value == transparent) ? 0 : value;
  }
}

// Palette index of pixel x of a bitmap row of 1, 4 or 8 bits per pixel.
std::uint8_t IndexAt(const std::uint8_t* row, int x, int bitCount) {
  switch (bitCount) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    default: return row[x];
  }
}

void CheckImportable(TDIB& dib, const std::string& path) {
  const int bits = dib.BitCount();
  if (bits != 1 && bits != 4 && bits != 8) {
    throw EImportError(path + ": " + std::to_string(bits) +
                       "-bit pictures cannot be imported; only 1-, 4- and 8-bit paletted bitmaps can");
  }
  // The stored width is rounded up to a multiple of 4, and it must still fit 16 bits.
  // Reckoned in 64 bits: a picture may be far wider than an int can hold eight times over.
  if (RowBytesFor(dib.Width(), 8) > kLargestSide || dib.Height() > kLargestSide) {
    throw EImportError(path + ": the picture is " + std::to_string(dib.Width()) + " x " +
                       std::to_string(dib.Height()) + " pixels; images can be at most 32764 x 32767");
  }
}

ImageEntry MakeEntry(TDIB& dib, int transparentIndex) {
  ImageEntry entry;
  entry.PX = kImportedPX;
  entry.PY = kImportedPY;
  if (dib.Empty()) return entry;

  const int width = dib.Width();
  const int height = dib.Height();
  const int stride = RowStride(width);
  const int bits = dib.BitCount();
  entry.Width = static_cast<std::int16_t>(stride);
  entry.Height = static_cast<std::int16_t>(height);
  // Every byte of each row is written below: the picture, then zero padding.
  entry.Pixels.resize(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));

  const std::array<std::uint8_t, 256> map = TransparencyMap(transparentIndex);
  const std::uint8_t* source = dib.PixelBuffer();
  const int sourceRowBytes = dib.RowBytes();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* sourceRow = source + static_cast<std::size_t>(y) * static_cast<std::size_t>(sourceRowBytes);
    std::uint8_t* targetRow = entry.Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
    if (bits == 8 && transparentIndex == 0) {
      std::memcpy(targetRow, sourceRow, static_cast<std::size_t>(width));
    } else if (bits == 8) {
      SubstituteRow(sourceRow, targetRow, width, transparentIndex);
    } else {
      for (int x = 0; x < width; ++x) targetRow[x] = map[IndexAt(sourceRow, x, bits)];
    }
    std::memset(targetRow + width, 0, static_cast<std::size_t>(stride - width));
  }
  return entry;
}

}  // namespace

bool ImportBitmapFile(ImageLibrary& doc, const std::string& path, int transparentIndex) {
  TDIB dib;
  try {
    dib.ReadBitmapFile(path);
  } catch (const EFOpenError& error) {
    if (error.Error == ENOENT) return false;  // gone since it was chosen: skipped
    throw;
  }
  if (!dib.Empty()) CheckImportable(dib, path);
  ImageEntry entry;
  try {
    entry = MakeEntry(dib, transparentIndex);
  } catch (const std::bad_alloc&) {
    throw EImportError(path + ": not enough memory for a picture of " + std::to_string(dib.Width()) + " x " +
                       std::to_string(dib.Height()) + " pixels");
  }

  // Only now, with the picture read and accepted, does the document change: first the
  // entry (when the list cannot grow nothing has changed), then the file's colour entries
  // replace the first colours; the others stay.
  try {
    doc.Append(std::move(entry));
  } catch (const std::bad_alloc&) {
    throw EImportError(path + ": not enough memory for one more image");
  }
  const std::size_t colourBytes = static_cast<std::size_t>(dib.FileColorCount()) * 4;
  std::copy_n(dib.Colors.begin(), colourBytes, doc.Palette.begin());
  return true;
}

}  // namespace zil
