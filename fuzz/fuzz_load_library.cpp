// libFuzzer target for library files: LoadLibraryBytes and LoadLibrary on the same bytes,
// then a save and reload of whatever loaded (CheckLibraryInput in fuzz_checks.h).
#include <cstddef>
#include <cstdint>

#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const zil::fuzzcheck::ScratchFolder scratch;
  zil::fuzzcheck::Require(zil::fuzzcheck::CheckLibraryInput({data, size}, scratch));
  return 0;
}
