#pragma once
// Reading Windows bitmap files into bitmap images, and decoding their
// run-length data. Everything parses from bytes already in memory, so the
// checks against the file size are made before anything is allocated.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/formats/bitmap/dib_image.h"
#include "core/support/default_init_allocator.h"

namespace zil {

// The whole file, read at once. Raises FileOpenError "Cannot open file %s" when it
// cannot be opened or is not a regular file (a folder, a device, a named pipe: refused
// before anything is read), ReadError "Stream read error" when reading fails.
// Bytes of a whole file; not zeroed before the file's bytes are read into them.
using FileBytes = std::vector<std::uint8_t, DefaultInitAllocator<std::uint8_t>>;
FileBytes ReadWholeFile(const std::string& name);

// A whole bitmap file: the 14-byte file header and the body. Returns null for
// a file of 0 bytes (the bitmap then keeps the image it has); otherwise a
// complete new image, a memory image unless `memoryImage` is false and the data
// is uncompressed. Raises GraphicError subclasses with the fixed messages.
std::shared_ptr<DibSharedImage> ReadBitmapStream(std::span<const std::uint8_t> file, bool memoryImage);

// What follows the file header, which starts at `bodyStart` of `file`.
// `pixelOffset` is the file header's pixel-data offset (from the start of the file).
std::shared_ptr<DibSharedImage> ReadBitmapBody(std::span<const std::uint8_t> file, std::size_t bodyStart,
                                               std::uint32_t pixelOffset, bool memoryImage);

// Decodes 8-bit (bitCount 8) or 4-bit (bitCount 4) run-length data into
// `pixels`, bottom row first, rowBytes * height bytes that the caller has zeroed.
// Never writes outside them: runs are cut at the row end, and decoding stops
// at the end of the picture, at the end of the data or when a line end or a
// move leaves the last row.
void DecodeRunLength(std::span<const std::uint8_t> data, std::int32_t bitCount, std::int32_t width, std::int32_t height,
                     std::int32_t rowBytes, std::uint8_t* pixels);

}  // namespace zil
