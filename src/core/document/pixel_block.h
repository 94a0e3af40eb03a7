#pragma once
// The one allocation behind an image's pixels: a reference count and the size sit in front
// of the bytes, so an image costs a single allocation and its handles share it without
// touching a byte. The process counts the pixel bytes that such blocks take, so that a
// caller can tell whether an operation copied pixels or only handed references around.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace zil {

// Pixel bytes allocated since the process started (never goes down), and pixel bytes held
// by the blocks alive now. Counted without ordering, so cheap on every allocation; a figure
// includes another thread's allocations once that thread has been joined or synchronised with.
std::uint64_t PixelBytesAllocated() noexcept;
std::uint64_t PixelBytesInUse() noexcept;

namespace detail {

// 32 bytes of header keep the pixel bytes after it aligned as malloc aligns its blocks.
struct alignas(16) PixelBlock {
  std::atomic<std::size_t> References;
  std::size_t Size;
  // Numbers the blocks of the process from 1 and is never given twice, unlike an address:
  // a recovery file that wrote a block once knows it by this number for good.
  std::uint64_t Serial;

  // A block of `size` unset bytes with one reference. Throws std::bad_alloc.
  static PixelBlock* Allocate(std::size_t size);

  std::uint8_t* Bytes() noexcept { return reinterpret_cast<std::uint8_t*>(this + 1); }
  const std::uint8_t* Bytes() const noexcept { return reinterpret_cast<const std::uint8_t*>(this + 1); }

  void Retain() noexcept { References.fetch_add(1, std::memory_order_relaxed); }
  // Frees the block with its last reference.
  void Release() noexcept;
};
static_assert(sizeof(PixelBlock) == 32);

}  // namespace detail
}  // namespace zil
