#pragma once
// The block behind an image's pixels: a reference count, the size and the place of the
// bytes. A block made for one picture carries its bytes right after it, so an image costs
// a single allocation; a block of a PixelSlab points into the slab's memory, which many
// images read in one piece share. Handles share a block without touching a byte. The
// process counts the pixel bytes that blocks take, so that a caller can tell whether an
// operation copied pixels or only handed references around.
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

struct SlabMemory;

// 48 bytes keep the pixel bytes after a block of its own aligned as malloc aligns.
struct alignas(16) PixelBlock {
  std::atomic<std::size_t> References;
  std::size_t Size;
  // Numbers the blocks of the process from 1 and is never given twice, unlike an address:
  // a recovery file that wrote a block once knows it by this number for good.
  std::uint64_t Serial;
  std::uint8_t* Data;  // right after the block, or inside Slab's memory
  SlabMemory* Slab;    // null for a block with its bytes of its own

  // A block of `size` unset bytes with one reference. Throws std::bad_alloc.
  static PixelBlock* Allocate(std::size_t size);

  std::uint8_t* Bytes() noexcept { return Data; }
  const std::uint8_t* Bytes() const noexcept { return Data; }

  void Retain() noexcept { References.fetch_add(1, std::memory_order_relaxed); }
  // Frees the block with its last reference (a slab's memory goes with its last block).
  void Release() noexcept;
};
static_assert(sizeof(PixelBlock) == 48);

// A new block's number, and the counts of pixel bytes, shared with pixel_slab.cpp.
std::uint64_t NextBlockSerial() noexcept;
void CountPixelBytesMade(std::size_t size) noexcept;
void CountPixelBytesGone(std::size_t size) noexcept;
// Called by a slab block's last reference.
void ReleaseSlabBlock(PixelBlock& block) noexcept;

}  // namespace detail
}  // namespace zil
