/*
 * Mirrors images about their offsets' origin without changing the library. FlippedEntries checks
 * the range and builds each entry through FlippedEntry, which mirrors one offset with a 16-bit
 * check and, for an image whose bytes cover its size, writes reversed row contents or reversed
 * rows into a new buffer.
 */
#include "core/edits/range_flip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "core/document/pixel_builder.h"
#include "core/support/error.h"

namespace zil {

namespace {

std::int16_t MirroredOffset(int offset, int size, int position, const char* name) {
  // Example: PX -10 with Width 24 gives 10 - 24 = -14; PX 0 with Width 1 gives -1.
  const int value = -offset - size;  // at most 32768 + 32767: fits an int
  if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max()) {
    throw Error("image " + std::to_string(position) + ": flipping would move " + name + " to " + std::to_string(value) +
                ", outside the offsets' range -32768 to 32767");
  }
  return static_cast<std::int16_t>(value);
}

bool HasAllPixels(const ImageEntry& entry) {
  // ReversedColumns and ReversedRows read PixelSize() bytes, and this makes sure they are there.
  return entry.Width > 0 && entry.Height > 0 && entry.Pixels.size() >= entry.PixelSize();
}

// `count` bytes of `from` into `to` in reverse order, eight bytes a step: byte-swapping a
// word reverses its bytes, and sprite rows are mostly a few words long.
void ReverseBytes(const std::uint8_t* from, std::size_t count, std::uint8_t* to) {
  std::size_t done = 0;
  for (; done + 8 <= count; done += 8) {
    std::uint64_t word;
    // Word k of the output is the swapped word k from the end; with count 10, bytes 2-9 fill 0-7
    // reversed, then the tail loop puts bytes 1 and 0 at 8 and 9.
    std::memcpy(&word, from + count - done - 8, 8);
    word = __builtin_bswap64(word);  // GCC and Clang; C++20 has no std::byteswap
    std::memcpy(to + done, &word, 8);
  }
  for (; done < count; ++done) to[done] = from[count - 1 - done];
}

// Each row's first `width` bytes reversed; the padding after them stays where it is.
SharedPixels ReversedColumns(const ImageEntry& entry) {
  const std::size_t width = static_cast<std::size_t>(entry.Width);
  const std::size_t stride = static_cast<std::size_t>(RowStride(entry.Width));
  const std::size_t size = entry.PixelSize();
  PixelBuilder out(size);
  const std::uint8_t* from = entry.Pixels.data();
  std::uint8_t* to = out.data();
  for (std::size_t row = 0; row < size; row += stride) {
    ReverseBytes(from + row, width, to + row);
    // The padding is copied unreversed so that it never moves into the visible columns.
    std::memcpy(to + row + width, from + row + width, stride - width);
  }
  return std::move(out).Freeze();
}

SharedPixels ReversedRows(const ImageEntry& entry) {
  const std::size_t stride = static_cast<std::size_t>(RowStride(entry.Width));
  const std::size_t height = static_cast<std::size_t>(entry.Height);
  PixelBuilder out(entry.PixelSize());
  const std::uint8_t* from = entry.Pixels.data();
  for (std::size_t row = 0; row < height; ++row) {
    // Source row r lands at row height - 1 - r, padding included; with height 3, rows 0, 1, 2 go
    // to 2, 1, 0.
    std::memcpy(out.data() + (height - 1 - row) * stride, from + row * stride, stride);
  }
  return std::move(out).Freeze();
}

}  // namespace

ImageEntry FlippedEntry(const ImageEntry& entry, int position, FlipAxis axis) {
  ImageEntry flipped = entry;
  if (axis == FlipAxis::Horizontal) {
    flipped.PX = MirroredOffset(entry.PX, entry.Width, position, "PX");
    if (HasAllPixels(entry)) flipped.Pixels = ReversedColumns(entry);
  } else {
    flipped.PY = MirroredOffset(entry.PY, entry.Height, position, "PY");
    if (HasAllPixels(entry)) flipped.Pixels = ReversedRows(entry);
  }
  return flipped;
}

std::vector<PlacedEntry> FlippedEntries(const ImageLibrary& doc, ImageRange range, FlipAxis axis) {
  CheckRange(doc, range);
  std::vector<PlacedEntry> result;
  result.reserve(static_cast<std::size_t>(std::max(range.Count(), 0)));
  for (int position = range.First; position <= range.Last; ++position) {
    // An Error from any image leaves before the result is returned, so the caller gets every
    // flipped entry or none.
    result.push_back({position, FlippedEntry(doc.At(position), position, axis)});
  }
  return result;
}

}  // namespace zil
