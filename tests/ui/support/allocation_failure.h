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

}  // namespace zil::ui::test
