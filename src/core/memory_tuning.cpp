#include "core/memory_tuning.h"

#include <cstdlib>  // defines __GLIBC__ on the GNU C library
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zil {

void RetainFreedMemory() {
#if defined(__GLIBC__)
  constexpr int kRetainedBytes = 64 << 20;
  mallopt(M_TRIM_THRESHOLD, kRetainedBytes);
#endif
}

}  // namespace zil
