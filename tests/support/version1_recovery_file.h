#pragma once
// Recovery files as editors before the journal wrote them (format version 1): a header
// with the caption and path, their checksum, the whole library in the library file's
// layout and a checksum of everything. The editor still reads them; tests make them here.
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/formats/library/library_file.h"
#include "core/recovery/recovery_snapshot.h"
#include "support/library_builders.h"

namespace zil::test_support {

inline std::vector<std::uint8_t> Version1RecoveryBytes(const RecoverySnapshot& snapshot) {
  const auto put32 = [](std::uint8_t* p, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  std::vector<std::uint8_t> out(32, 0);
  std::memcpy(out.data(), "ZILRECOV", 8);
  put32(out.data() + 8, 1);
  put32(out.data() + 12, static_cast<std::uint32_t>(snapshot.Info.Caption.size()));
  put32(out.data() + 16, static_cast<std::uint32_t>(snapshot.Info.OriginalPath.size()));
  const auto time = static_cast<std::uint64_t>(snapshot.Info.LastChange);
  put32(out.data() + 24, static_cast<std::uint32_t>(time));
  put32(out.data() + 28, static_cast<std::uint32_t>(time >> 32));
  out.insert(out.end(), snapshot.Info.Caption.begin(), snapshot.Info.Caption.end());
  out.insert(out.end(), snapshot.Info.OriginalPath.begin(), snapshot.Info.OriginalPath.end());
  const auto appendChecksum = [&] {
    const auto crc = static_cast<std::uint32_t>(::crc32(0, out.data(), static_cast<uInt>(out.size())));
    out.resize(out.size() + 4);
    put32(out.data() + out.size() - 4, crc);
  };
  appendChecksum();
  WriteLibraryBytes(snapshot.Library,
                    [&](std::span<const std::uint8_t> piece) { out.insert(out.end(), piece.begin(), piece.end()); });
  appendChecksum();
  return out;
}

inline void WriteVersion1RecoveryFile(const std::string& path, const RecoverySnapshot& snapshot) {
  WriteAll(path, Version1RecoveryBytes(snapshot));
}

}  // namespace zil::test_support
