#pragma once
// Offsets of a run of images at once: shift, set, anchor presets and paste of copied
// pairs. Each command first computes the new offsets, refusing the whole command when a
// result does not fit the 16-bit signed offsets, so that nothing has changed on a refusal;
// ApplyOffsets then writes them. The offsets a command overwrites (OffsetsOf, taken
// before applying) are all an edit history needs to undo it.
#include <cstdint>
#include <span>
#include <vector>

#include "core/document/image_library.h"
#include "core/edits/image_range.h"

namespace zil {

struct OffsetPair {
  std::int16_t PX = 0;
  std::int16_t PY = 0;
  friend bool operator==(const OffsetPair&, const OffsetPair&) = default;
};
using OffsetPairs = std::vector<OffsetPair>;

// Where the offsets' origin lies on each image.
enum class Anchor {
  BottomCentre,  // PX = -(width div 2), PY = -height
  Centre,        // PX = -(width div 2), PY = -(height div 2)
};

// Which offsets a paste writes.
enum class OffsetAxes { X, Y, Both };

// The offsets of the images of `range`, in order: what Copy takes and what undo writes back.
OffsetPairs OffsetsOf(const ImageLibrary& doc, ImageRange range);

// The new offsets of every image of `range`, in order. Each throws Error for a range outside
// the library, or when a result falls outside -32768..32767, naming the first such image
// and value.
OffsetPairs ShiftedOffsets(const ImageLibrary& doc, ImageRange range, int dx, int dy);
OffsetPairs SetOffsets(const ImageLibrary& doc, ImageRange range, int x, int y);
OffsetPairs AnchoredOffsets(const ImageLibrary& doc, ImageRange range, Anchor anchor);
// The i-th copied pair for the i-th image of `range`, `axes` taken from the copy and the
// others kept. The result covers the first min(range.Count(), copied.size()) images: a
// shorter range takes the first pairs, a longer one stops after the last pair.
OffsetPairs PastedOffsets(const ImageLibrary& doc, ImageRange range, std::span<const OffsetPair> copied,
                          OffsetAxes axes);

// Writes `offsets` onto the images first, first + 1, ... Throws std::out_of_range, before
// changing anything, when they run past the last image.
void ApplyOffsets(ImageLibrary& doc, int first, std::span<const OffsetPair> offsets);

}  // namespace zil
