#pragma once
// Turning a bitmap file into one image entry of a library.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/document/image_library.h"
#include "core/support/error.h"

namespace zil {

// The transparent index a new image list window starts with.
constexpr int kDefaultTransparentIndex = 252;
// Offsets every imported image starts with.
constexpr std::int16_t kImportedPX = 7;
constexpr std::int16_t kImportedPY = -44;

// A picture that reads fine but cannot become a library image (too large, an unknown
// depth), or a PNG file that is damaged. The message starts with the file's path.
class ImportError : public Error {
 public:
  using Error::Error;
};

// A picture read and accepted, not yet part of a document.
struct ImportedPicture {
  ImageEntry Entry;  // pixels as an import gives them, offsets kImportedPX / kImportedPY
  // The picture's own width; Entry.Width is that rounded up to whole rows of 4 bytes,
  // and the columns past it are padding, not part of the picture.
  int PictureWidth = 0;
  int ColourCount = 0;  // how many of Colours replace the palette's first entries
  PaletteBytes Colours{};
  // The offsets a PNG file's grAb chunk gives, in place of kImportedPX / kImportedPY.
  struct Offsets {
    std::int16_t PX = 0;
    std::int16_t PY = 0;
  };
  std::optional<Offsets> FileOffsets;
};

// Reads the bitmap or PNG file at `path` as ImportBitmapFile does, mapping true colour
// onto `palette`, without changing any document. Throws as ImportBitmapFile does.
ImportedPicture ReadPictureFile(const std::string& path, const PaletteBytes& palette, int transparentIndex);

// Appends the picture of the bitmap or PNG file at `path` to `doc` as one entry. The
// kind of file is told by its content (the PNG signature), not by its name.
//  - Paletted pictures (1-, 4-, 8-bit bitmaps, indexed PNG files of any depth) keep their
//    indices, and the file's colour entries replace the first entries of the palette
//    (the others stay). Pixels of index `transparentIndex` become 0 and pixels that were
//    0 become 52 (no substitution when the index is 0).
//  - An indexed PNG file with a tRNS chunk brings its own transparency instead, whatever
//    `transparentIndex` is: indexes whose alpha is 0 become 0, an index 0 that is not
//    fully transparent becomes 52, every other index stays (partial alpha too). So a
//    PNG this system exported comes back unchanged.
//  - True-colour pictures (16-, 24-, 32-bit bitmaps; grey, grey + alpha, RGB and RGBA PNG
//    files) leave the palette as it is: each opaque pixel becomes the index of its
//    nearest palette colour among 1 to 255 (least squared red-green-blue distance, the
//    lowest index among equals; see NearestColourMap), so none turns transparent; only
//    a fully transparent pixel becomes 0. The transparent index substitution does not apply to
//    them. A 32-bit bitmap has alpha only when some pixel's fourth byte is not 0.
//  - A PNG file's grAb chunk (x, y), before or after the pixels, gives the entry's
//    offsets PX = -x, PY = -y (the first one when there are two); a file
//    whose values do not fit 16 bits is refused. Without one the entry keeps kImportedPX
//    and kImportedPY.
// Raises MissingFileError "PATH: no such file" when no file exists at `path` (a chosen
// file that has gone since, which callers importing a list of files skip), else the
// bitmap reader's errors or ImportError; the document is then exactly as it was.
void ImportBitmapFile(ImageLibrary& doc, const std::string& path, int transparentIndex);

// ImportBitmapFile on `bytes` already read from the file at `path` (which the messages
// name), for a caller that must import exactly the content it looked at. Gives the
// offsets of the file's grAb chunk when it has one (the entry has them then).
std::optional<ImportedPicture::Offsets> ImportPictureBytes(ImageLibrary& doc, std::span<const std::uint8_t> bytes,
                                                           const std::string& path, int transparentIndex);

}  // namespace zil
