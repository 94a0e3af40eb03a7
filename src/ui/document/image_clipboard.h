#pragma once
// ImageClipboard: the images cut or copied in any image list window, ready to be
// pasted into any of them, and the offsets copied from a run of images, ready to be
// pasted onto another run. One is shared by all windows of the editor.
#include <utility>
#include <vector>

#include "core/document/image_entry.h"
#include "core/edits/range_offsets.h"

namespace zil::ui {

class ImageClipboard {
 public:
  const std::vector<ImageEntry>& entries() const { return entries_; }
  bool isEmpty() const { return entries_.empty(); }
  void set(std::vector<ImageEntry> entries) { entries_ = std::move(entries); }
  void clear() { entries_.clear(); }

  const OffsetPairs& offsets() const { return offsets_; }
  void setOffsets(OffsetPairs offsets) { offsets_ = std::move(offsets); }

 private:
  std::vector<ImageEntry> entries_;
  OffsetPairs offsets_;
};

}  // namespace zil::ui
