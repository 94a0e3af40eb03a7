#include "core/document/image_library.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <stdexcept>

namespace zil {

void ImageLibrary::CheckInsertPosition(int position) const {
  if (position < 0 || position > Count()) throw std::out_of_range("ImageLibrary: insert position out of range");
}

bool ImageLibrary::Holds(std::span<const ImageEntry> entries) const {
  const std::less<const ImageEntry*> before;
  return !entries.empty() && !before(entries.data(), entries_.data()) &&
         before(entries.data(), entries_.data() + entries_.size());
}

void ImageLibrary::MakeRoom(std::size_t more) {
  const std::size_t needed = entries_.size() + more;
  if (needed > entries_.capacity()) entries_.reserve(std::max(needed, 2 * entries_.capacity()));
}

void ImageLibrary::Insert(int position, ImageEntry entry) {
  CheckInsertPosition(position);
  entries_.insert(entries_.begin() + position, std::move(entry));
}

void ImageLibrary::Remove(int position) {
  if (position < 0 || position >= Count()) throw std::out_of_range("ImageLibrary::Remove: position out of range");
  entries_.erase(entries_.begin() + position);
}

// Copying an entry only adds a reference to its pixels and cannot throw, so once there is
// room the insertion cannot fail half-way.
void ImageLibrary::InsertRange(int position, std::span<const ImageEntry> entries) {
  CheckInsertPosition(position);
  // A run of this very list would move under its own insertion: it goes in as a copy.
  if (Holds(entries)) return InsertRange(position, std::vector<ImageEntry>(entries.begin(), entries.end()));
  MakeRoom(entries.size());
  entries_.insert(entries_.begin() + position, entries.begin(), entries.end());
}

void ImageLibrary::InsertRange(int position, std::vector<ImageEntry>&& entries) {
  CheckInsertPosition(position);
  MakeRoom(entries.size());
  entries_.insert(entries_.begin() + position, std::make_move_iterator(entries.begin()),
                  std::make_move_iterator(entries.end()));
  entries.clear();
}

std::vector<ImageEntry> ImageLibrary::RemoveRange(int first, int count) {
  if (first < 0 || count < 0 || count > Count() - first)
    throw std::out_of_range("ImageLibrary: removed run out of range");
  const auto begin = entries_.begin() + first;
  const auto end = begin + count;
  std::vector<ImageEntry> removed(std::make_move_iterator(begin), std::make_move_iterator(end));
  entries_.erase(begin, end);
  return removed;
}

void ImageLibrary::ClearImages() {
  // Swap with an empty list so the list's own storage is released too.
  std::vector<ImageEntry>().swap(entries_);
}

std::size_t ImageLibrary::PixelBytesHeld() const {
  std::size_t total = 0;
  for (const ImageEntry& entry : entries_) total += entry.Pixels.size();
  return total;
}

}  // namespace zil
