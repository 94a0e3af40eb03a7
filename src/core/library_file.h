#pragma once
// Reading and writing a library file (.ZIL) and writing its index file (.ZIX).
//
// Library file: 36 title bytes, 8 unused bytes, image count, colour count (256) and
// palette size (1024) as 32-bit little-endian integers, the 1024 palette bytes, then every
// image as width, height, PX, PY (16-bit little-endian) followed by width * height pixel bytes.
// Index file: its own 36 title bytes, 8 unused bytes, the image count, then the offset of
// every image header in the library file.
#include <cstdint>
#include <span>
#include <string>

#include "core/file_system.h"
#include "core/image_library.h"
#include "core/progress_hooks.h"

namespace zil {

// Size of the library file before its first image: header (56) and palette (1024).
constexpr std::size_t kLibraryHeaderBytes = 56;
constexpr std::size_t kFirstImageOffset = kLibraryHeaderBytes + kPaletteBytes;
constexpr std::size_t kIndexHeaderBytes = 48;

// The index file beside a library file: its folder, its name without extension, ".ZIX".
std::string IndexFilePath(const std::string& libraryPath);

// Replaces the palette and entries of `doc` with those of the library file at `path`.
// On failure returns false, sets `reason` to a short phrase and leaves `doc` exactly as it
// was. Never changes doc.Saved. Images are numbered from 0 in reasons, as in the grid.
// `progress` may be null; when given it sees ProgressBegin(0, count - 1) once the header
// and palette are accepted, ProgressStep(100) and ProcessPendingEvents() after images
// 0, 100, 200 ..., and always ProgressEnd() after a ProgressBegin, also on failure.
bool LoadLibrary(const std::string& path, ImageLibrary& doc, ProgressHooks* progress, std::string& reason);
// The same from bytes in memory.
bool LoadLibraryBytes(std::span<const std::uint8_t> bytes, ImageLibrary& doc, ProgressHooks* progress,
                      std::string& reason);

// Writes `doc` to the library file at `path` and the index file beside it. Both are written
// to temporary files in the same folder, flushed to disk and only then renamed into place.
// On failure returns false, sets `reason` and leaves any existing library and index files
// as they were.
bool SaveLibrary(const std::string& path, const ImageLibrary& doc, std::string& reason);
bool SaveLibrary(const std::string& path, const ImageLibrary& doc, std::string& reason, FileSystem& fs);

}  // namespace zil
