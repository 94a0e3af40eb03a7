/*
 * Computes new 16-bit offsets for a run of images without touching the library; ApplyOffsets
 * writes them afterwards. Shift, set and anchor go through MapRange, which checks the range, lets
 * a lambda give 64-bit PX and PY for each image and narrows them through CheckedOffset, throwing
 * at the first image out of range. Paste takes each axis from the copy or the image, both already
 * 16-bit, so it needs no check.
 */
#include "core/edits/range_offsets.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/support/error.h"

namespace zil {

namespace {

// Offsets are computed in 64 bits so that no command-line value can wrap before the check.
std::int16_t CheckedOffset(std::int64_t value, int image, const char* name) {
  if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max()) {
    throw Error("image " + std::to_string(image) + ": " + name + " would be " + std::to_string(value) +
                ", outside the offsets' range -32768 to 32767");
  }
  return static_cast<std::int16_t>(value);
}

OffsetPair CheckedPair(std::int64_t px, std::int64_t py, int image) {
  return {CheckedOffset(px, image, "PX"), CheckedOffset(py, image, "PY")};
}

// The pairs `make(entry)` gives for each image of `range`, checked; `make` returns
// 64-bit PX and PY.
template <typename Make>
OffsetPairs MapRange(const ImageLibrary& doc, ImageRange range, Make make) {
  CheckRange(doc, range);
  // CheckRange has already refused a negative Count, so this cast never wraps.
  OffsetPairs result(static_cast<std::size_t>(range.Count()));
  const std::span<const ImageEntry> entries = doc.Entries();
  for (int i = 0; i < range.Count(); ++i) {
    const int image = range.First + i;
    const auto [px, py] = make(entries[static_cast<std::size_t>(image)]);
    result[static_cast<std::size_t>(i)] = CheckedPair(px, py, image);
  }
  return result;
}

struct Wide {
  std::int64_t PX, PY;
};

}  // namespace

OffsetPairs OffsetsOf(const ImageLibrary& doc, ImageRange range) {
  return MapRange(doc, range, [](const ImageEntry& e) { return Wide{e.PX, e.PY}; });
}

OffsetPairs ShiftedOffsets(const ImageLibrary& doc, ImageRange range, int dx, int dy) {
  return MapRange(doc, range, [dx, dy](const ImageEntry& e) {
    // Example: PX 32760 shifted by dx 10 gives 32770 in 64 bits, which CheckedOffset refuses
    // instead of it wrapping to -32766.
    return Wide{e.PX + std::int64_t{dx}, e.PY + std::int64_t{dy}};
  });
}

OffsetPairs SetOffsets(const ImageLibrary& doc, ImageRange range, int x, int y) {
  return MapRange(doc, range, [x, y](const ImageEntry&) { return Wide{x, y}; });
}

OffsetPairs AnchoredOffsets(const ImageLibrary& doc, ImageRange range, Anchor anchor) {
  return MapRange(doc, range, [anchor](const ImageEntry& e) {
    const std::int64_t height = e.Height;
    // Integer division truncates toward zero: Width 7 and Height 9 give PX -3, and PY -9 for
    // BottomCentre or -4 for Centre.
    return Wide{-(e.Width / 2), anchor == Anchor::BottomCentre ? -height : -(height / 2)};
  });
}

OffsetPairs PastedOffsets(const ImageLibrary& doc, ImageRange range, std::span<const OffsetPair> copied,
                          OffsetAxes axes) {
  CheckRange(doc, range);
  const std::size_t count = std::min(static_cast<std::size_t>(range.Count()), copied.size());
  OffsetPairs result(count);
  for (std::size_t i = 0; i < count; ++i) {
    const ImageEntry& entry = doc.At(range.First + static_cast<int>(i));
    // X keeps the image's PY, Y keeps its PX, and Both takes both from the copy.
    result[i] = {axes == OffsetAxes::Y ? entry.PX : copied[i].PX, axes == OffsetAxes::X ? entry.PY : copied[i].PY};
  }
  return result;
}

void ApplyOffsets(ImageLibrary& doc, int first, std::span<const OffsetPair> offsets) {
  if (offsets.empty()) return;
  // first <= Count is tested before the subtraction, so the difference is never negative when
  // cast; with Count 5 and first 3, at most 2 pairs are accepted.
  if (first < 0 || first > doc.Count() || offsets.size() > static_cast<std::size_t>(doc.Count() - first)) {
    throw std::out_of_range("offsets beyond the last image");
  }
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    ImageEntry& entry = doc.At(first + static_cast<int>(i));
    entry.PX = offsets[i].PX;
    entry.PY = offsets[i].PY;
  }
}

}  // namespace zil
