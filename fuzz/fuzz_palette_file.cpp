// libFuzzer target for palette files of every kind: ReadPaletteColours on the bytes and on
// a file of them (CheckPaletteFileInput in fuzz_checks.h).
#include <cstddef>
#include <cstdint>

#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const zil::fuzzcheck::ScratchFolder scratch;
  zil::fuzzcheck::Require(zil::fuzzcheck::CheckPaletteFileInput({data, size}, scratch));
  return 0;
}
