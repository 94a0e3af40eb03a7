// The benchmarks run with the allocator set up as the editor and zil set it up.
#include "core/support/memory_tuning.h"

namespace {

const bool kSetUp = [] {
  zil::RetainFreedMemory();
  return true;
}();

}  // namespace
