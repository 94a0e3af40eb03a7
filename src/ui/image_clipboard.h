#pragma once
// ImageClipboard: the images cut or copied in any image list window, ready to be
// pasted into any of them. One is shared by all windows of the editor.
#include <utility>
#include <vector>

#include "core/image_entry.h"

namespace zil::ui {

class ImageClipboard {
 public:
  const std::vector<ImageEntry>& entries() const { return entries_; }
  bool isEmpty() const { return entries_.empty(); }
  void set(std::vector<ImageEntry> entries) { entries_ = std::move(entries); }
  void clear() { entries_.clear(); }

 private:
  std::vector<ImageEntry> entries_;
};

}  // namespace zil::ui
