#pragma once
// The document: one palette and an ordered list of owned image entries.
#include <vector>

#include "core/image_entry.h"

namespace zil {

class ImageLibrary {
 public:
  PaletteBytes Palette{};  // all zero (every colour black) until a file replaces it
  bool Saved = true;       // false while the document holds an unsaved change

  int Count() const { return static_cast<int>(entries_.size()); }
  const ImageEntry& At(int position) const { return entries_.at(static_cast<std::size_t>(position)); }
  ImageEntry& At(int position) { return entries_.at(static_cast<std::size_t>(position)); }

  void Append(ImageEntry entry) { entries_.push_back(std::move(entry)); }
  // Position 0..Count(); entries from there on move up by one.
  void Insert(int position, ImageEntry entry);
  // Releases the entry and its pixels; entries after it move down by one.
  void Remove(int position);
  // Releases every entry. The palette and the saved flag stay as they are.
  void ClearImages();
  void Reserve(std::size_t count) { entries_.reserve(count); }

  // Total pixel bytes held by the entries.
  std::size_t PixelBytesHeld() const;

 private:
  std::vector<ImageEntry> entries_;
};

}  // namespace zil
