#pragma once
// Reading and writing a library file (.ZIL) and writing its index file (.ZIX).
//
// Library file: 36 title bytes, 8 unused bytes, image count, colour count (256) and
// palette size (1024) as 32-bit little-endian integers, the 1024 palette bytes, then every
// image as width, height, PX, PY (16-bit little-endian) followed by width * height pixel bytes.
// Index file: its own 36 title bytes, 8 unused bytes, the image count, then the offset of
// every image header in the library file.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "core/document/image_library.h"
#include "core/file_access/file_path.h"
#include "core/file_access/file_system.h"
#include "core/support/error.h"
#include "core/support/progress_hooks.h"

namespace zil {

// Size of the library file before its first image: header (56) and palette (1024).
constexpr std::size_t kLibraryHeaderBytes = 56;
constexpr std::size_t kFirstImageOffset = kLibraryHeaderBytes + kPaletteBytes;
constexpr std::size_t kIndexHeaderBytes = 48;
// The index holds each image's position as a 32-bit signed number: no image of a library
// file starts further in than this.
constexpr std::uint64_t kLastImageStart = 0x7FFFFFFF;

// What one image of `width` x `height` takes in a library file: its header and its pixels.
std::uint64_t StoredImageBytes(int width, int height);
// Where an image appended to `doc` would start in its library file.
std::uint64_t LibraryFileEnd(const ImageLibrary& doc);

// A library file that cannot be loaded or saved. what() is the whole message,
// "cannot load PATH: REASON" or "cannot save PATH: REASON" (only REASON for a load from
// memory); Reason() is REASON alone, for a window that shows it beside the path.
// Images are numbered from 0 in reasons, as in the grid.
class LibraryFileError : public Error {
 public:
  LibraryFileError(const std::string& message, std::string reason);
  const std::string& Reason() const { return reason_; }

 private:
  std::string reason_;
};

// Replaces the palette and entries of `doc` with those of the library file at `path`.
// On failure throws LibraryFileError and leaves `doc` exactly as it was. `progress` may be
// null; when given it sees ProgressBegin(0, count - 1) once the header and palette are
// accepted, ProgressStep(100) after images 0, 100, 200 ..., and always ProgressEnd() after
// a ProgressBegin, also on failure.
void LoadLibrary(const std::string& path, ImageLibrary& doc, ProgressHooks* progress);
// The same from bytes in memory.
void LoadLibraryBytes(std::span<const std::uint8_t> bytes, ImageLibrary& doc, ProgressHooks* progress);

// Whether the file at `path` begins as a library file does (its title), read through
// RegularFile; false for anything else, also when it cannot be read.
bool IsLibraryFile(const std::string& path);

// The index file a save of `libraryPath` writes may be another library's: index names are
// cut at the first dot, so ten.zil and ten.v2.zil share ten.ZIX. The path of another
// library file in that folder whose index that is, when the index file is there; empty
// otherwise.
std::string OtherLibraryOfIndex(const std::string& libraryPath);

// Writes `doc` to the library file at `path` and the index file beside it, both through
// AtomicFile: written completely and flushed before either replaces its previous file.
// On failure throws LibraryFileError and leaves any existing library and index files as
// they were.
void SaveLibrary(const std::string& path, const ImageLibrary& doc, FileSystem& fs = DefaultFileSystem());

// Hands the bytes of the library file of `doc` to `put` in order, in pieces that are only
// valid during each call, for files that carry a library inside them (recovery files).
// Throws LibraryFileError (the reason alone) for a library that SaveLibrary would refuse.
using LibraryBytesSink = std::function<void(std::span<const std::uint8_t>)>;
void WriteLibraryBytes(const ImageLibrary& doc, const LibraryBytesSink& put);

}  // namespace zil
