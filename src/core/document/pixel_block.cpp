#include "core/document/pixel_block.h"

#include <limits>
#include <new>

namespace zil {

namespace {

std::atomic<std::uint64_t> allocatedBytes{0};
std::atomic<std::uint64_t> bytesInUse{0};
std::atomic<std::uint64_t> lastSerial{0};

}  // namespace

std::uint64_t PixelBytesAllocated() noexcept { return allocatedBytes.load(std::memory_order_relaxed); }

std::uint64_t PixelBytesInUse() noexcept { return bytesInUse.load(std::memory_order_relaxed); }

namespace detail {

std::uint64_t NextBlockSerial() noexcept { return lastSerial.fetch_add(1, std::memory_order_relaxed) + 1; }

void CountPixelBytesMade(std::size_t size) noexcept {
  allocatedBytes.fetch_add(size, std::memory_order_relaxed);
  bytesInUse.fetch_add(size, std::memory_order_relaxed);
}

void CountPixelBytesGone(std::size_t size) noexcept { bytesInUse.fetch_sub(size, std::memory_order_relaxed); }

PixelBlock* PixelBlock::Allocate(std::size_t size) {
  if (size > std::numeric_limits<std::size_t>::max() - sizeof(PixelBlock)) throw std::bad_alloc();
  void* memory = ::operator new(sizeof(PixelBlock) + size);
  auto* block = ::new (memory) PixelBlock{{1}, size, NextBlockSerial(), nullptr, nullptr};
  block->Data = reinterpret_cast<std::uint8_t*>(block + 1);
  CountPixelBytesMade(size);
  return block;
}

void PixelBlock::Release() noexcept {
  // The release half makes this handle's reads of the bytes happen before the free; the
  // acquire half, taken by the last handle only, makes every other handle's reads do so too.
  if (References.fetch_sub(1, std::memory_order_release) != 1) return;
  std::atomic_thread_fence(std::memory_order_acquire);
  if (Slab != nullptr) {
    ReleaseSlabBlock(*this);
    return;
  }
  const std::size_t size = Size;
  this->~PixelBlock();
  ::operator delete(static_cast<void*>(this));
  CountPixelBytesGone(size);
}

}  // namespace detail
}  // namespace zil
