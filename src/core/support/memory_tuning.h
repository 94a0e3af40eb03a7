#pragma once
// How the programs ask the allocator to treat memory they give back.

namespace zil {

// Keeps up to 64 MiB of freed memory in the process instead of returning it to the
// system, so that closing one library and importing or loading the next reuses pages
// that are already mapped instead of faulting in new ones. The editor and zil call it
// at start-up (and the benchmarks, to measure the programs as they run).
void RetainFreedMemory();

}  // namespace zil
