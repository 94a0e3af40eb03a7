#pragma once
// Allocation failures on demand, for the window tests: the test program replaces the
// global operator new, which every standard container and every pixel buffer uses
// (the toolkit's own strings allocate with malloc and are not touched).
#include <cstddef>

namespace zil::ui::test {

// Makes the next allocation of at least `bytes` bytes, on any thread, throw
// std::bad_alloc; the allocations after it succeed again.
void FailNextAllocationOf(std::size_t bytes);
// Whether that failure is still waiting for its allocation (then it is called off).
bool TakeUnusedAllocationFailure();

// While it lives, every allocation of at least `bytes` bytes, on any thread, throws
// std::bad_alloc: memory that stays short, as under a limit of the process's size.
class FailingAllocations {
 public:
  explicit FailingAllocations(std::size_t bytes);
  ~FailingAllocations();
  FailingAllocations(const FailingAllocations&) = delete;
  FailingAllocations& operator=(const FailingAllocations&) = delete;
};

}  // namespace zil::ui::test
