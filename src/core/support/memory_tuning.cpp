#include "core/support/memory_tuning.h"

#include <cstdlib>  // defines __GLIBC__ on the GNU C library
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zil {

void RetainFreedMemory() {
#if defined(__GLIBC__)
  constexpr int kRetainedBytes = 64 << 20;
  // Free memory at the top of the heap is given back only past the threshold, and then
  // down to the pad, not to nothing: a large library closed still leaves 64 MiB for the
  // next one. The pad also makes the heap grow in large steps, not in one system call
  // for every few images a load allocates.
  mallopt(M_TRIM_THRESHOLD, kRetainedBytes);
  mallopt(M_TOP_PAD, kRetainedBytes);
#endif
}

}  // namespace zil
