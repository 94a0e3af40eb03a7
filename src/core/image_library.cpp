/*
 * Keeps the entries in one vector, with bounds-checked insertion and removal by position, a
 * release that frees the vector's storage, and a sum of pixel bytes.
 */
#include "core/image_library.h"

#include <stdexcept>

namespace zil {

void ImageLibrary::Insert(int position, ImageEntry entry) {
  // Position Count() is allowed and appends: with 3 entries, positions 0 to 3 are accepted.
  if (position < 0 || position > Count()) throw std::out_of_range("ImageLibrary::Insert: position out of range");
  entries_.insert(entries_.begin() + position, std::move(entry));
}

void ImageLibrary::Remove(int position) {
  if (position < 0 || position >= Count()) throw std::out_of_range("ImageLibrary::Remove: position out of range");
  entries_.erase(entries_.begin() + position);
}

void ImageLibrary::ClearImages() {
  // Swap with an empty list so the list's own storage is released too.
  std::vector<ImageEntry>().swap(entries_);
}

std::size_t ImageLibrary::PixelBytesHeld() const {
  std::size_t total = 0;
  // Counts each entry's whole pixel buffer, row padding included.
  for (const ImageEntry& entry : entries_) total += entry.Pixels.size();
  return total;
}

}  // namespace zil
