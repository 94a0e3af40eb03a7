#pragma once
// The pixels of one image while they are written: made with their size, filled by whoever
// reads or makes the picture, then frozen into SharedPixels without copying a byte. Only
// the builder writes the bytes, and only until it freezes them.
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "core/document/pixel_block.h"
#include "core/document/shared_pixels.h"

namespace zil {

class PixelBuilder {
 public:
  PixelBuilder() noexcept = default;
  // `size` bytes, not set: a reader about to fill every byte from a file does not pay for
  // zeroing them first. Throws std::bad_alloc.
  explicit PixelBuilder(std::size_t size);
  // `size` bytes of `value`.
  PixelBuilder(std::size_t size, std::uint8_t value);
  // A copy of `bytes`, to be changed into new pixels; the bytes stay as they are.
  explicit PixelBuilder(std::span<const std::uint8_t> bytes);

  PixelBuilder(PixelBuilder&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
  PixelBuilder& operator=(PixelBuilder&& other) noexcept {
    std::swap(block_, other.block_);
    return *this;
  }
  PixelBuilder(const PixelBuilder&) = delete;
  PixelBuilder& operator=(const PixelBuilder&) = delete;
  ~PixelBuilder() {
    if (block_ != nullptr) block_->Release();
  }

  std::uint8_t* data() noexcept { return block_ != nullptr ? block_->Bytes() : nullptr; }
  const std::uint8_t* data() const noexcept { return block_ != nullptr ? block_->Bytes() : nullptr; }
  std::size_t size() const noexcept { return block_ != nullptr ? block_->Size : 0; }
  bool empty() const noexcept { return size() == 0; }
  std::uint8_t& operator[](std::size_t at) noexcept { return data()[at]; }
  const std::uint8_t& operator[](std::size_t at) const noexcept { return data()[at]; }
  std::uint8_t* begin() noexcept { return data(); }
  std::uint8_t* end() noexcept { return data() + size(); }
  const std::uint8_t* begin() const noexcept { return data(); }
  const std::uint8_t* end() const noexcept { return data() + size(); }

  // The bytes as they now are, for sharing; the builder is empty afterwards.
  SharedPixels Freeze() && noexcept { return SharedPixels(std::exchange(block_, nullptr)); }

 private:
  detail::PixelBlock* block_ = nullptr;
};

}  // namespace zil
