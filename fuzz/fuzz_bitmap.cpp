// libFuzzer target for bitmap files: Dib::ReadBitmapBytes with the decoded pixels, then
// ImportBitmapFile on the same bytes written to a file (CheckBitmapInput in fuzz_checks.h).
#include <cstddef>
#include <cstdint>

#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const zil::fuzzcheck::ScratchFolder scratch;
  zil::fuzzcheck::Require(zil::fuzzcheck::CheckBitmapInput({data, size}, scratch));
  return 0;
}
