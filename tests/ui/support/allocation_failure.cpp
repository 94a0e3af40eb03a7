#include "ui/support/allocation_failure.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// The smallest size that fails; zero while no failure is asked for.
std::atomic<std::size_t> failingSize{0};
// The smallest size that fails every time; zero while none is asked for.
std::atomic<std::size_t> alwaysFailingSize{0};

bool ShouldFail(std::size_t size) {
  const std::size_t always = alwaysFailingSize.load(std::memory_order_relaxed);
  if (always != 0 && size >= always) return true;
  std::size_t armed = failingSize.load(std::memory_order_relaxed);
  return armed != 0 && size >= armed && failingSize.compare_exchange_strong(armed, 0);
}

}  // namespace

namespace zil::ui::test {

void FailNextAllocationOf(std::size_t bytes) { failingSize.store(bytes == 0 ? 1 : bytes); }

bool TakeUnusedAllocationFailure() { return failingSize.exchange(0) != 0; }

FailingAllocations::FailingAllocations(std::size_t bytes) { alwaysFailingSize.store(bytes == 0 ? 1 : bytes); }

FailingAllocations::~FailingAllocations() { alwaysFailingSize.store(0); }

}  // namespace zil::ui::test

// The replaceable allocation function; the array form and the library's default
// operator delete (free) go with it.
void* operator new(std::size_t size) {
  if (ShouldFail(size)) throw std::bad_alloc();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
