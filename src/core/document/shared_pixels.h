#pragma once
// The pixels of one image, immutable once made and shared by reference: the document, the
// copy buffer and an edit history can all hold the same bytes, so copying, cutting,
// pasting, deleting and undoing hand references around and copy no pixel bytes. Handles
// may be copied and dropped on different threads at the same time.
//
// Reads like a const std::vector<std::uint8_t>. New pixels are written with a
// PixelBuilder and frozen into a SharedPixels.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/document/pixel_block.h"

namespace zil {

class SharedPixels {
 public:
  using value_type = std::uint8_t;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using const_reference = const std::uint8_t&;
  using reference = const_reference;
  using const_iterator = const std::uint8_t*;
  using iterator = const_iterator;  // the bytes are read-only through every handle

  SharedPixels() noexcept = default;
  SharedPixels(const SharedPixels& other) noexcept : block_(other.block_) {
    if (block_ != nullptr) block_->Retain();
  }
  SharedPixels(SharedPixels&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
  SharedPixels& operator=(SharedPixels other) noexcept {
    std::swap(block_, other.block_);
    return *this;
  }
  ~SharedPixels() {
    if (block_ != nullptr) block_->Release();
  }

  // Null for an empty handle, as for an empty vector.
  const std::uint8_t* data() const noexcept { return block_ != nullptr ? block_->Bytes() : nullptr; }
  std::size_t size() const noexcept { return block_ != nullptr ? block_->Size : 0; }
  bool empty() const noexcept { return size() == 0; }
  const std::uint8_t& operator[](std::size_t at) const noexcept { return data()[at]; }
  const_iterator begin() const noexcept { return data(); }
  const_iterator end() const noexcept { return data() + size(); }
  const_iterator cbegin() const noexcept { return begin(); }
  const_iterator cend() const noexcept { return end(); }

  // Lets go of the bytes (they are freed with their last handle); the handle is empty after.
  void clear() noexcept { SharedPixels().swap(*this); }
  void swap(SharedPixels& other) noexcept { std::swap(block_, other.block_); }

  // Whether both handles hold the very same bytes, not merely equal ones.
  bool SharesBytesWith(const SharedPixels& other) const noexcept { return block_ == other.block_; }
  // A number that names these bytes for as long as the process runs (0 for an empty
  // handle): handles that share bytes have the same, and no other bytes ever get it.
  std::uint64_t Identity() const noexcept { return block_ != nullptr ? block_->Serial : 0; }
  // How many handles hold these bytes, this one included; 0 for an empty handle. Exact only
  // while no other thread copies or drops a handle to them.
  std::size_t UseCount() const noexcept {
    return block_ != nullptr ? block_->References.load(std::memory_order_relaxed) : 0;
  }

  // Equal bytes; handles to the same bytes compare equal without reading them.
  friend bool operator==(const SharedPixels& a, const SharedPixels& b) noexcept;

 private:
  friend class PixelBuilder;
  friend class PixelSlab;
  explicit SharedPixels(detail::PixelBlock* block) noexcept : block_(block) {}

  detail::PixelBlock* block_ = nullptr;
};

}  // namespace zil
