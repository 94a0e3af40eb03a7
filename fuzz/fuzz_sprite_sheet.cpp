// libFuzzer target for sprite sheets' JSON texts: ParseSpriteSheet on the bytes, and
// ImportSpriteSheet when they name the fixed sheet picture (CheckSpriteSheetInput in
// fuzz_checks.h).
#include <cstddef>
#include <cstdint>

#include "fuzz_checks.h"

namespace {

const zil::fuzzcheck::ScratchFolder& Scratch() {
  static const zil::fuzzcheck::ScratchFolder scratch;
  return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zil::fuzzcheck::WriteSheetPicture(Scratch());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zil::fuzzcheck::Require(zil::fuzzcheck::CheckSpriteSheetInput({data, size}, Scratch()));
  return 0;
}
