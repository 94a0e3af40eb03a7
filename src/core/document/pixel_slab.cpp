#include "core/document/pixel_slab.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <memory>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZIL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZIL_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(ZIL_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

namespace zil {

namespace detail {

// The blocks of a slab's images, made a chunk at a time, not one allocation per image.
struct alignas(16) BlockChunk {
  BlockChunk* Next;
  std::size_t Used;
  std::size_t Room;
  PixelBlock* Blocks() noexcept { return reinterpret_cast<PixelBlock*>(this + 1); }
};
static_assert(sizeof(BlockChunk) % alignof(PixelBlock) == 0);

struct SlabMemory {
  // The PixelSlab object, while there is one, and every block alive.
  std::atomic<std::size_t> Holders{1};
  void* Allocation = nullptr;  // from operator new, or null when mapped
  std::size_t Mapped = 0;      // bytes mapped straight from the system at Bytes
  std::uint8_t* Bytes = nullptr;
  std::size_t Capacity = 0;
  BlockChunk* Chunks = nullptr;  // the newest first
};

namespace {

std::atomic<std::uint64_t> bytesMapped{0};

// Large pages are 2 MiB on the machines this runs on. A slab of a few of them is mapped
// on their boundaries and the system asked to use them: it fills such memory with a page
// fault per 2 MiB instead of one per 4 KiB. Smaller slabs come from the allocator.
constexpr std::size_t kLargePage = std::size_t{2} << 20;
constexpr std::size_t kSmallestMappedSlab = 2 * kLargePage;
// Blocks per chunk: enough for many small images, little waste for a few large ones.
constexpr std::size_t kMostBlocksPerChunk = 512;
constexpr std::size_t kFewestBlocksPerChunk = 8;

#if defined(__linux__)
// `size` (a whole number of large pages) mapped on a large-page boundary: a mapping a
// page longer, its ends cut off. Throws std::bad_alloc.
std::uint8_t* MapOnLargePages(std::size_t size) {
  void* raw = ::mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  auto* start = static_cast<std::uint8_t*>(raw);
  const std::size_t head = (kLargePage - reinterpret_cast<std::uintptr_t>(start) % kLargePage) % kLargePage;
  if (head > 0) ::munmap(start, head);
  if (kLargePage - head > 0) ::munmap(start + head + size, kLargePage - head);
#if defined(MADV_HUGEPAGE)
  // Only advice: where the system has no large pages the memory is mapped as usual.
  (void)::madvise(start + head, size, MADV_HUGEPAGE);
#endif
#if defined(MADV_POPULATE_WRITE)
  // The memory is about to be filled whole: mapped in one call rather than a fault at a
  // time, which counts where large pages are not to be had. Older systems refuse it.
  (void)::madvise(start + head, size, MADV_POPULATE_WRITE);
#endif
  return start + head;
}
#endif

SlabMemory* MakeSlabMemory(std::size_t capacity) {
  auto memory = std::make_unique<SlabMemory>();
  memory->Capacity = capacity;
#if defined(__linux__)
  if (capacity >= kSmallestMappedSlab) {
    if (capacity > SIZE_MAX - 2 * kLargePage) throw std::bad_alloc();
    const std::size_t size = (capacity + kLargePage - 1) / kLargePage * kLargePage;
    memory->Bytes = MapOnLargePages(size);
    memory->Mapped = size;
    bytesMapped.fetch_add(size, std::memory_order_relaxed);
    return memory.release();
  }
#endif
  // Plain operator new, so that memory limits and tests that make allocations fail see it.
  memory->Allocation = ::operator new(std::max<std::size_t>(capacity, 1));
  memory->Bytes = static_cast<std::uint8_t*>(memory->Allocation);
  return memory.release();
}

void FreeSlabMemory(SlabMemory* memory) noexcept {
#if defined(ZIL_ADDRESS_SANITIZER)
  // The memory may be mapped again for something else: none of it stays marked.
  __asan_unpoison_memory_region(memory->Bytes, memory->Capacity);
#endif
  for (BlockChunk* chunk = memory->Chunks; chunk != nullptr;) {
    BlockChunk* next = chunk->Next;
    ::operator delete(static_cast<void*>(chunk));
    chunk = next;
  }
#if defined(__linux__)
  if (memory->Mapped > 0) {
    ::munmap(memory->Bytes, memory->Mapped);
    bytesMapped.fetch_sub(memory->Mapped, std::memory_order_relaxed);
  }
#endif
  ::operator delete(memory->Allocation);
  delete memory;
}

void DropHolder(SlabMemory* memory) noexcept {
  if (memory->Holders.fetch_sub(1, std::memory_order_acq_rel) == 1) FreeSlabMemory(memory);
}

PixelBlock* NewBlockIn(SlabMemory& memory) {
  BlockChunk* chunk = memory.Chunks;
  if (chunk == nullptr || chunk->Used == chunk->Room) {
    const std::size_t room =
        std::clamp<std::size_t>(memory.Capacity / 4096, kFewestBlocksPerChunk, kMostBlocksPerChunk);
    void* place = ::operator new(sizeof(BlockChunk) + room * sizeof(PixelBlock));
    chunk = ::new (place) BlockChunk{memory.Chunks, 0, room};
    memory.Chunks = chunk;
  }
  return chunk->Blocks() + chunk->Used++;
}

}  // namespace

void ReleaseSlabBlock(PixelBlock& block) noexcept {
  CountPixelBytesGone(block.Size);
  // The block's place stays in its chunk, unused, until the slab goes.
  DropHolder(block.Slab);
}

}  // namespace detail

std::uint64_t PixelSlabBytesMapped() noexcept { return detail::bytesMapped.load(std::memory_order_relaxed); }

PixelSlab::PixelSlab(std::size_t capacity) : memory_(detail::MakeSlabMemory(capacity)) {}

PixelSlab::~PixelSlab() {
  if (memory_ != nullptr) detail::DropHolder(memory_);
}

std::uint8_t* PixelSlab::data() noexcept { return memory_ != nullptr ? memory_->Bytes : nullptr; }

std::size_t PixelSlab::capacity() const noexcept { return memory_ != nullptr ? memory_->Capacity : 0; }

SharedPixels PixelSlab::Share(std::size_t offset, std::size_t size) {
  detail::PixelBlock* block = detail::NewBlockIn(*memory_);
  ::new (block) detail::PixelBlock{{1}, size, detail::NextBlockSerial(), memory_->Bytes + offset, memory_};
  // This object holds the memory already, so no other thread can be dropping the last hold.
  memory_->Holders.fetch_add(1, std::memory_order_relaxed);
  detail::CountPixelBytesMade(size);
  return SharedPixels(block);
}

void PixelSlab::Retire([[maybe_unused]] std::size_t offset, [[maybe_unused]] std::size_t size) noexcept {
#if defined(ZIL_ADDRESS_SANITIZER)
  if (size > 0) __asan_poison_memory_region(memory_->Bytes + offset, size);
#endif
}

}  // namespace zil
