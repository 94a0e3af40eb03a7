#pragma once
// The document: one palette and an ordered list of image entries. Entries share their
// pixels with their copies, so a copy of the whole document (a snapshot) or of a run of
// entries costs the entry list, not the pixels.
#include <span>
#include <vector>

#include "core/document/image_entry.h"

namespace zil {

class ImageLibrary {
 public:
  PaletteBytes Palette{};  // all zero (every colour black) until a file replaces it

  int Count() const { return static_cast<int>(entries_.size()); }
  const ImageEntry& At(int position) const { return entries_.at(static_cast<std::size_t>(position)); }
  ImageEntry& At(int position) { return entries_.at(static_cast<std::size_t>(position)); }
  std::span<const ImageEntry> Entries() const { return entries_; }

  void Append(ImageEntry entry) { entries_.push_back(std::move(entry)); }
  // Position 0..Count(); entries from there on move up by one.
  void Insert(int position, ImageEntry entry);
  // Releases the entry (its pixels go with their last holder); entries after it move
  // down by one.
  void Remove(int position);

  // Runs of entries. Each moves the entries after the run once, whatever the run's
  // length, and copies no pixel bytes. On failure (a position out of range throws
  // std::out_of_range, a list that cannot grow std::bad_alloc) nothing has changed.
  // Puts `entries`, in their order, before position 0..Count(); they share their pixels
  // with the entries they are copied from, which may be this document's own.
  void InsertRange(int position, std::span<const ImageEntry> entries);
  // The same, taking the entries over.
  void InsertRange(int position, std::vector<ImageEntry>&& entries);
  // Takes entries first .. first + count - 1 out of the list and hands them back in their
  // order; their pixels live on for as long as someone holds them.
  std::vector<ImageEntry> RemoveRange(int first, int count);

  // Releases every entry. The palette stays as it is.
  void ClearImages();
  void Reserve(std::size_t count) { entries_.reserve(count); }

  // Total pixel bytes held by the entries (bytes shared between entries count for each).
  std::size_t PixelBytesHeld() const;

 private:
  void CheckInsertPosition(int position) const;
  // Whether `entries` lie in this document's own list.
  bool Holds(std::span<const ImageEntry> entries) const;
  // Room for `more` entries, grown at least twofold so that a series of insertions stays
  // linear in the entries moved.
  void MakeRoom(std::size_t more);

  std::vector<ImageEntry> entries_;
};

}  // namespace zil
