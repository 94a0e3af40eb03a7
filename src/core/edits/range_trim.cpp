#include "core/edits/range_trim.h"

#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/support/error.h"

namespace zil {

namespace {

constexpr int kMaxWidth = std::numeric_limits<std::int16_t>::max();

// Whether one of the `count` bytes at `bytes` is non-zero. Reads 32 bytes a step, as
// border rows are mostly read to their end.
bool AnyNonZero(const std::uint8_t* bytes, std::size_t count) {
  std::size_t at = 0;
  for (; at + 32 <= count; at += 32) {
    std::uint64_t words[4];
    std::memcpy(words, bytes + at, sizeof words);
    if ((words[0] | words[1] | words[2] | words[3]) != 0) return true;
  }
  for (; at + 8 <= count; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + at, sizeof word);
    if (word != 0) return true;
  }
  for (; at < count; ++at) {
    if (bytes[at] != 0) return true;
  }
  return false;
}

// used[x] |= bytes[x] for the first `columns` bytes, the first `words` * 8 of them a word
// at a time.
void OrRow(std::uint8_t* used, const std::uint8_t* bytes, std::size_t words, std::size_t columns) {
  for (std::size_t w = 0; w < words; ++w) {
    std::uint64_t into, from;
    std::memcpy(&into, used + w * 8, 8);
    std::memcpy(&from, bytes + w * 8, 8);
    into |= from;
    std::memcpy(used + w * 8, &into, 8);
  }
  for (std::size_t x = words * 8; x < columns; ++x) used[x] |= bytes[x];
}

// The smallest box holding every non-zero pixel: columns Left..Right and stored rows
// Bottom..Top (rows are stored bottom-up), all inclusive.
struct Box {
  int Left = 0, Right = -1, Bottom = 0, Top = -1;
  int Width() const { return Right - Left + 1; }
  int Height() const { return Top - Bottom + 1; }
};

// False for a picture without a non-zero pixel. Only the first `width` bytes of each row
// are the picture: the bytes after them pad the row to its stride.
bool FindBox(const std::uint8_t* pixels, int width, int height, Box& box) {
  const std::size_t stride = static_cast<std::size_t>(RowStride(width));
  const auto row = [&](int y) { return pixels + static_cast<std::size_t>(y) * stride; };
  const std::size_t columns = static_cast<std::size_t>(width);

  box.Bottom = 0;
  while (box.Bottom < height && !AnyNonZero(row(box.Bottom), columns)) ++box.Bottom;
  if (box.Bottom == height) return false;
  box.Top = height - 1;
  while (!AnyNonZero(row(box.Top), columns)) --box.Top;

  // Every kept row ORed into one, eight bytes a step: its first and last non-zero bytes
  // are the box's sides.
  std::array<std::uint8_t, kMaxWidth + 1> used;
  std::memset(used.data(), 0, columns);
  const std::size_t wholeWords = columns / 8;
  for (int y = box.Bottom; y <= box.Top; ++y) OrRow(used.data(), row(y), wholeWords, columns);
  box.Left = 0;
  while (used[static_cast<std::size_t>(box.Left)] == 0) ++box.Left;
  box.Right = width - 1;
  while (used[static_cast<std::size_t>(box.Right)] == 0) --box.Right;
  return true;
}

std::int16_t CheckedOffset(int value, int position, const char* name) {
  if (value > std::numeric_limits<std::int16_t>::max()) {
    throw Error("image " + std::to_string(position) + ": trimming would move " + name + " to " + std::to_string(value) +
                ", outside the offsets' range -32768 to 32767");
  }
  return static_cast<std::int16_t>(value);
}

// The box's width rounded up to a multiple of 4, as import stores widths; a box too wide
// for that keeps its own width (its rows are padded to the stride all the same).
int StoredWidth(int boxWidth) {
  const int rounded = (boxWidth + 3) / 4 * 4;
  return rounded <= kMaxWidth ? rounded : boxWidth;
}

SharedPixels CopyBox(const std::uint8_t* pixels, int width, const Box& box, int newWidth) {
  const std::size_t stride = static_cast<std::size_t>(RowStride(width));
  const std::size_t newStride = static_cast<std::size_t>(RowStride(newWidth));
  const std::size_t kept = static_cast<std::size_t>(box.Width());
  PixelBuilder out(newStride * static_cast<std::size_t>(box.Height()));
  for (int y = 0; y < box.Height(); ++y) {
    std::uint8_t* to = out.data() + static_cast<std::size_t>(y) * newStride;
    std::memcpy(to, pixels + static_cast<std::size_t>(box.Bottom + y) * stride + static_cast<std::size_t>(box.Left),
                kept);
    std::memset(to + kept, 0, newStride - kept);
  }
  return std::move(out).Freeze();
}

std::int64_t StoredBytes(const ImageEntry& entry) { return std::int64_t{entry.Width} * entry.Height; }

}  // namespace

bool TrimEntry(const ImageEntry& entry, int position, ImageEntry& trimmed) {
  const int width = entry.Width;
  const int height = entry.Height;
  // Pixels shorter than their size come from nowhere this program writes; they are left alone.
  if (width <= 0 || height <= 0 || entry.Pixels.size() < entry.PixelSize()) return false;
  Box box;
  if (!FindBox(entry.Pixels.data(), width, height, box)) return false;
  const int removedOnTop = height - 1 - box.Top;  // the top row is stored last
  const int newWidth = StoredWidth(box.Width());
  // Nothing to take away: rounding the width up must not count as a change, or a trimmed
  // image would be trimmed again each time.
  if (box.Left == 0 && box.Bottom == 0 && removedOnTop == 0 && newWidth >= width) return false;

  trimmed.PX = CheckedOffset(entry.PX + box.Left, position, "PX");
  trimmed.PY = CheckedOffset(entry.PY + removedOnTop, position, "PY");
  trimmed.Width = static_cast<std::int16_t>(newWidth);
  trimmed.Height = static_cast<std::int16_t>(box.Height());
  trimmed.Pixels = CopyBox(entry.Pixels.data(), width, box, newWidth);
  return true;
}

TrimResult TrimmedEntries(const ImageLibrary& doc, ImageRange range) {
  CheckRange(doc, range);
  TrimResult result;
  const std::span<const ImageEntry> entries = doc.Entries();
  for (int position = range.First; position <= range.Last; ++position) {
    const ImageEntry& entry = entries[static_cast<std::size_t>(position)];
    PlacedEntry placed{position, {}};
    if (!TrimEntry(entry, position, placed.Entry)) continue;
    result.BytesSaved += StoredBytes(entry) - StoredBytes(placed.Entry);
    result.Changed.push_back(std::move(placed));
  }
  return result;
}

void ExchangeEntries(ImageLibrary& doc, std::span<PlacedEntry> placed) {
  for (const PlacedEntry& entry : placed) {
    if (entry.Position < 0 || entry.Position >= doc.Count()) throw std::out_of_range("entry beyond the last image");
  }
  for (PlacedEntry& entry : placed) std::swap(doc.At(entry.Position), entry.Entry);
}

}  // namespace zil
