#pragma once
// How recovery files write numbers and check their bytes: little-endian integers and
// CRC-32 (zlib's) over spans of any length.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace zil::recovery_encoding {

inline std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t Get32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
inline std::uint64_t Get64(const std::uint8_t* p) {
  return std::uint64_t{Get32(p)} | (std::uint64_t{Get32(p + 4)} << 32);
}

inline void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}
inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
inline void Put64(std::vector<std::uint8_t>& out, std::uint64_t value) {
  Put32(out, static_cast<std::uint32_t>(value));
  Put32(out, static_cast<std::uint32_t>(value >> 32));
}

// zlib takes lengths as 32-bit numbers, so long spans go in pieces.
inline std::uint32_t Crc(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kMostPerCall = std::size_t{1} << 30;
  uLong value = crc;
  while (!bytes.empty()) {
    const std::size_t step = std::min(bytes.size(), kMostPerCall);
    value = ::crc32(value, bytes.data(), static_cast<uInt>(step));
    bytes = bytes.subspan(step);
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace zil::recovery_encoding
