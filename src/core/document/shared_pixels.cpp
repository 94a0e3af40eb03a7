/*
 * Compares pixel handles by bytes, skipping the read when both share one block.
 */
#include "core/document/shared_pixels.h"

#include <cstring>

namespace zil {

bool operator==(const SharedPixels& a, const SharedPixels& b) noexcept {
  if (a.SharesBytesWith(b)) return true;
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

}  // namespace zil
