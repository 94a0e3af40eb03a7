#pragma once
// Mirroring a run of images about their offsets' origin, so that a flipped sprite stays
// anchored where it was. An image is drawn with its top-left pixel at (PX, PY) from the
// origin, x growing to the right and y downwards; mirroring sends a pixel drawn at x to
// -1 - x (horizontally) or at y to -1 - y (vertically). So the columns of the stored width
// reverse and PX becomes -PX - Width, or the rows reverse and PY becomes -PY - Height.
//
// FlippedEntries computes every new entry first, refusing the whole command when an offset
// leaves the 16-bit range, so a refusal changes nothing; ExchangeEntries (range_trim.h)
// then puts them in and hands back the old ones for undo.
#include <vector>

#include "core/document/image_entry.h"
#include "core/document/image_library.h"
#include "core/edits/image_range.h"
#include "core/edits/range_trim.h"

namespace zil {

enum class FlipAxis { Horizontal, Vertical };

// `entry` mirrored about its origin. An image that draws no pixel (no width, no height, or
// pixels shorter than its size) keeps its bytes and only has its offsets mirrored, so that
// flipping twice always gives back the same image. Throws Error naming image `position`
// when an offset would leave -32768..32767.
ImageEntry FlippedEntry(const ImageEntry& entry, int position, FlipAxis axis);

// The mirrored entry of every image of `range`, in order. Throws Error for a range outside
// the library, or naming the first image whose offset would leave the 16-bit range.
std::vector<PlacedEntry> FlippedEntries(const ImageLibrary& doc, ImageRange range, FlipAxis axis);

}  // namespace zil
