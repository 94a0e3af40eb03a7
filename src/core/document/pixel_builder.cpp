#include "core/document/pixel_builder.h"

#include <cstring>

namespace zil {

// An empty picture takes no block at all, as an empty vector takes no storage.
PixelBuilder::PixelBuilder(std::size_t size) : block_(size > 0 ? detail::PixelBlock::Allocate(size) : nullptr) {}

PixelBuilder::PixelBuilder(std::size_t size, std::uint8_t value) : PixelBuilder(size) {
  if (size > 0) std::memset(data(), value, size);
}

PixelBuilder::PixelBuilder(std::span<const std::uint8_t> bytes) : PixelBuilder(bytes.size()) {
  if (!bytes.empty()) std::memcpy(data(), bytes.data(), bytes.size());
}

}  // namespace zil
