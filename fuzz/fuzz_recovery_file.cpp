// libFuzzer target for recovery files: the reader from memory and from a file, on the
// input as it is and with its checksums made to match (CheckRecoveryInput in fuzz_checks.h).
#include <cstddef>
#include <cstdint>

#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const zil::fuzzcheck::ScratchFolder scratch;
  zil::fuzzcheck::Require(zil::fuzzcheck::CheckRecoveryInput({data, size}, scratch));
  return 0;
}
