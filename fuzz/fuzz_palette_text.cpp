// libFuzzer target for palette texts: ApplyPaletteText and LoadPaletteText on the same
// bytes (CheckPaletteInput in fuzz_checks.h).
#include <cstddef>
#include <cstdint>

#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const zil::fuzzcheck::ScratchFolder scratch;
  zil::fuzzcheck::Require(zil::fuzzcheck::CheckPaletteInput({data, size}, scratch));
  return 0;
}
