#pragma once
// The pixels of many images read in one piece: one allocation that a reader fills with a
// file's bytes, parts of which then become the images' SharedPixels without a copy. Each
// part is a block of its own, with its own identity and count of handles, exactly as if it
// had been built alone; an image edited later gets new pixels, and the others keep theirs.
// The memory goes when the slab object and every part of it have gone, so a slab is kept
// to a few MiB: one image that lives on keeps at most its slab alive.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/document/pixel_block.h"
#include "core/document/shared_pixels.h"

namespace zil {

// Bytes of slab memory mapped straight from the system (slabs of some MiB), which the
// allocator's own figures do not show.
std::uint64_t PixelSlabBytesMapped() noexcept;

class PixelSlab {
 public:
  PixelSlab() noexcept = default;
  // `capacity` bytes, not set. A slab of some MiB is mapped on large pages, which the
  // system fills with far fewer page faults than small ones. Throws std::bad_alloc.
  explicit PixelSlab(std::size_t capacity);
  PixelSlab(PixelSlab&& other) noexcept : memory_(std::exchange(other.memory_, nullptr)) {}
  PixelSlab& operator=(PixelSlab&& other) noexcept {
    std::swap(memory_, other.memory_);
    return *this;
  }
  PixelSlab(const PixelSlab&) = delete;
  PixelSlab& operator=(const PixelSlab&) = delete;
  ~PixelSlab();

  std::uint8_t* data() noexcept;
  std::size_t capacity() const noexcept;

  // Bytes offset .. offset + size - 1 (within the capacity, size > 0) as the pixels of one
  // image. Nothing may write them afterwards. Throws std::bad_alloc.
  SharedPixels Share(std::size_t offset, std::size_t size);
  // Bytes offset .. offset + size - 1 (within the capacity) that no image will hold: what
  // lies between images, what was never filled. Under AddressSanitizer reading them is
  // reported, so that a read past the end of an image's pixels is caught; otherwise this
  // does nothing.
  void Retire(std::size_t offset, std::size_t size) noexcept;

 private:
  detail::SlabMemory* memory_ = nullptr;
};

}  // namespace zil
