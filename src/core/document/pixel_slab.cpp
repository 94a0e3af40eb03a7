#include "core/document/pixel_slab.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <new>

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
  void* Allocation = nullptr;
  std::uint8_t* Bytes = nullptr;
  std::size_t Capacity = 0;
  BlockChunk* Chunks = nullptr;  // the newest first
};

namespace {

// Large pages are 2 MiB on the machines this runs on. A slab that holds some gets them
// aligned, so that the system can map its memory a large page at a time.
constexpr std::size_t kLargePage = std::size_t{2} << 20;
// Blocks per chunk: enough for many small images, little waste for a few large ones.
constexpr std::size_t kMostBlocksPerChunk = 512;
constexpr std::size_t kFewestBlocksPerChunk = 8;

void AdviseLargePages([[maybe_unused]] std::uint8_t* bytes, [[maybe_unused]] std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only advice: where the system has no large pages the memory is mapped as usual.
  (void)::madvise(bytes, size / kLargePage * kLargePage, MADV_HUGEPAGE);
#endif
}

SlabMemory* MakeSlabMemory(std::size_t capacity) {
  const bool large = capacity >= 2 * kLargePage;
  if (capacity > SIZE_MAX - kLargePage) throw std::bad_alloc();
  // Plain operator new, so that memory limits and tests that make allocations fail see it.
  void* allocation = ::operator new(large ? capacity + kLargePage : std::max<std::size_t>(capacity, 1));
  SlabMemory* memory;
  try {
    memory = new SlabMemory;
  } catch (...) {
    ::operator delete(allocation);
    throw;
  }
  memory->Allocation = allocation;
  auto* bytes = static_cast<std::uint8_t*>(allocation);
  if (large) {
    const auto address = reinterpret_cast<std::uintptr_t>(bytes);
    bytes += (kLargePage - address % kLargePage) % kLargePage;
    AdviseLargePages(bytes, capacity);
  }
  memory->Bytes = bytes;
  memory->Capacity = capacity;
  return memory;
}

void FreeSlabMemory(SlabMemory* memory) noexcept {
  for (BlockChunk* chunk = memory->Chunks; chunk != nullptr;) {
    BlockChunk* next = chunk->Next;
    ::operator delete(static_cast<void*>(chunk));
    chunk = next;
  }
  ::operator delete(memory->Allocation);
  delete memory;
}

void DropHolder(SlabMemory* memory) noexcept {
  if (memory->Holders.fetch_sub(1, std::memory_order_acq_rel) == 1) FreeSlabMemory(memory);
}

PixelBlock* NewBlockIn(SlabMemory& memory) {
  BlockChunk* chunk = memory.Chunks;
  if (chunk == nullptr || chunk->Used == chunk->Room) {
    const std::size_t room = std::clamp<std::size_t>(memory.Capacity / 4096, kFewestBlocksPerChunk, kMostBlocksPerChunk);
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

}  // namespace zil
