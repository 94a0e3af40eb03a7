#pragma once
// Trimming the transparent borders (index 0) of a run of images without moving a visible
// pixel: the rows above and below and the columns left and right of the smallest box
// holding every non-zero pixel go, and the offsets grow by the columns taken from the left
// and the rows taken from the top. The stored width becomes the box's width rounded up to
// a multiple of 4 (zero columns on the right, as import makes them). An image without a
// non-zero pixel, or without a row or column to take away, stays as it is.
//
// TrimmedEntries computes the new entries without changing the library, so a refusal
// changes nothing; ExchangeEntries puts them in and hands back the old ones, which is
// also how an edit history undoes and redoes the trim.
#include <cstdint>
#include <span>
#include <vector>

#include "core/document/image_library.h"
#include "core/edits/image_range.h"

namespace zil {

struct PlacedEntry {
  int Position = 0;
  ImageEntry Entry;
};

struct TrimResult {
  std::vector<PlacedEntry> Changed;  // the new entries of the images that change, in order
  // How many bytes smaller the library file gets: each image stores width x height bytes
  // there. Negative in the rare case where rounding a narrow box up to a multiple of 4
  // outgrows the rows taken away.
  std::int64_t BytesSaved = 0;
};

// The trimmed image of `entry`, or false when it stays as it is. Throws Error naming
// image `position` when its offsets would leave the 16-bit range.
bool TrimEntry(const ImageEntry& entry, int position, ImageEntry& trimmed);

// The trimmed entries of `range`. Throws Error for a range outside the library, or naming
// the first image whose offsets would leave the 16-bit range.
TrimResult TrimmedEntries(const ImageLibrary& doc, ImageRange range);

// Swaps each entry of `placed` with the library's entry at its position: afterwards the
// library holds the new entries and `placed` the old ones. Exchanging again restores the
// library. Throws std::out_of_range, before changing anything, for a position outside the
// library.
void ExchangeEntries(ImageLibrary& doc, std::span<PlacedEntry> placed);

}  // namespace zil
