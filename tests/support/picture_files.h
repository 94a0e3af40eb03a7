#pragma once
// Bitmap and PNG files to read back, for tests, benchmarks and fuzz seeds: the core's own
// encoders, written through its safe writer.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/document/image_entry.h"
#include "core/file_access/atomic_file.h"
#include "core/formats/bitmap/bitmap_writer.h"
#include "core/formats/png/png_file.h"
#include "core/support/error.h"

namespace zil::test_support {

// Writes EncodeBitmap8's bytes to `path` through an AtomicFile, so a failure leaves the
// previous file as it was. Throws FileWriteError "cannot write PATH: cause".
inline void WriteBitmapFile8(const std::string& path, int width, int height, const std::uint8_t* pixels, int rowStride,
                             const PaletteBytes& palette) {
  const std::vector<std::uint8_t> bytes = EncodeBitmap8(width, height, pixels, rowStride, palette);
  if (bytes.empty()) throw FileWriteError("cannot write " + path + ": the picture cannot be stored as an 8-bit bitmap");
  WriteFileAtomically(path, bytes);
}

// Writes EncodePng8's bytes to `path` as WriteBitmapFile8 writes a bitmap.
inline void WritePngFile8(const std::string& path, int width, int height, const std::uint8_t* pixels, int rowStride,
                          const PaletteBytes& palette, std::optional<PngGrab> grab = std::nullopt) {
  const std::vector<std::uint8_t> bytes = EncodePng8(width, height, pixels, rowStride, palette, grab);
  if (bytes.empty()) throw FileWriteError("cannot write " + path + ": the picture cannot be stored as a PNG file");
  WriteFileAtomically(path, bytes);
}

}  // namespace zil::test_support
