#pragma once
// Sprite sheets: a run of images side by side in one indexed PNG picture, with a JSON file
// beside it that says where each image lies in the picture and where its origin is (the
// "json-array" layout pixel-art editors and game engines read), and the way back: a sheet
// of that kind, or its "json-hash" form, cut into one image per frame.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/edits/image_range.h"
#include "core/import_export/bitmap_import.h"

namespace zil {

// Sides of a sheet picture the writer accepts: the sizes every picture reader of this
// system takes, so each sheet written can be cut into images again.
constexpr std::int64_t kLargestSheetSide = 32767;
// Largest JSON file a sheet import reads; it is refused before a byte of it is read.
constexpr std::uint64_t kLargestSheetJson = std::uint64_t{64} << 20;
// Largest total of pixel bytes the frames of one sheet may bring into a library.
constexpr std::uint64_t kLargestSheetPixelBytes = std::uint64_t{4} << 30;

// Where the images of a run go on a sheet: a grid of equal cells, each as large as the
// largest image of the run, filled row by row; an image lies at its cell's top left.
struct SpriteSheetLayout {
  std::vector<int> Placed;   // indexes of the images with pixels; Placed[k] fills cell k
  std::vector<int> LeftOut;  // indexes of the images without pixels (a PNG cannot hold them)
  int Columns = 0;
  int Rows = 0;
  int CellWidth = 0;
  int CellHeight = 0;

  std::int64_t Width() const { return std::int64_t{Columns} * CellWidth; }
  std::int64_t Height() const { return std::int64_t{Rows} * CellHeight; }
};

// The layout of the images of `range` (which must lie within `doc`) with `columns`
// columns (fewer when there are fewer images), or with 0 the column count that makes the
// sheet closest to a square (the least ratio of its longer side to its shorter; the
// fewer columns among equals).
SpriteSheetLayout LayOutSpriteSheet(const ImageLibrary& doc, ImageRange range, int columns = 0);

// The JSON file beside a sheet picture: "OUT.png" gives "OUT.json".
std::string SpriteSheetJsonPath(const std::string& pngPath);

// Writes the images of `range` as the sheet `pngPath` (8-bit indexed, the library's
// palette, index 0 transparent and between images) and its JSON file (SpriteSheetJsonPath), both in place
// together or neither. Each frame is named as `zil export --png` names the image, is the
// image's stored size, and carries its offsets ("offset", and "pivot" as a fraction of
// its size). Returns the indexes of the images left out for having no pixels. Throws
// Error naming the file when the run holds no image with pixels, the sheet would be
// larger than kLargestSheetSide a side, or a file cannot be written.
std::vector<int> WriteSpriteSheet(const ImageLibrary& doc, ImageRange range, const std::string& pngPath,
                                  int columns = 0);

// One frame of a sheet, as read from its JSON text.
struct SpriteSheetFrame {
  std::string Name;  // its "filename", or its key in the hash form
  int X = 0;         // top left of its region of the sheet picture
  int Y = 0;
  int Width = 0;  // the upright size of the image
  int Height = 0;
  bool Rotated = false;  // stored turned 90 degrees clockwise: Height wide, Width tall
  std::int16_t PX = kImportedPX;
  std::int16_t PY = kImportedPY;
};

struct SpriteSheetDescription {
  std::string ImageName;  // "meta"."image": the picture, relative to the JSON file's folder
  std::vector<SpriteSheetFrame> Frames;
};

// Reads a sheet's JSON text, checking every frame; files are not touched. `frames` may
// be a list of frames with their "filename"s or a table from file name to frame, taken
// in the order of the text. Offsets come from "offset", else from "pivot" (a fraction of
// "sourceSize"), else are kImportedPX / kImportedPY; a trimmed frame adds its
// "spriteSourceSize" x and y. Throws ImportError starting with `nameForMessages` and
// naming the first bad frame: not JSON, no frames, a region that is not four whole
// numbers, a size of 0 or larger than an image can be, offsets beyond 16 bits, frames
// of more than kLargestSheetPixelBytes in all, no "meta"."image".
SpriteSheetDescription ParseSpriteSheet(std::string_view json, const std::string& nameForMessages);

// Appends one image per frame of the sheet whose JSON file is `jsonPath`, in the order
// of its frames, cut from its picture, which is read as ImportBitmapFile reads a picture
// (an indexed one keeps its indices and gets its tRNS transparency, else the `transparentIndex` substitution; true
// colour takes the nearest colours of the palette); the picture's colours then replace
// the first colours of the palette. Raises MissingFileError when there is no file at
// `jsonPath`, else ImportError naming the file (and the frame) for anything wrong with
// the sheet or its picture; the document is then exactly as it was. Frames that would put
// an image past where a library file can place one are refused before the picture is
// read; `fileEnd` is where the images go in the library's file when `doc` is not that
// library (a worker's scratch library), else it is LibraryFileEnd(doc).
void ImportSpriteSheet(ImageLibrary& doc, const std::string& jsonPath, int transparentIndex,
                       std::optional<std::uint64_t> fileEnd = std::nullopt);

// Whether `bytes` are meant as a sprite sheet's JSON text: after an optional UTF-8 byte
// order mark and white space they start with "{". No picture starts so, and a damaged
// sheet is then refused by the sheet reader with the fault it has (a syntax error and
// where, no "frames"), not by a picture reader that could only say it is no picture.
bool LooksLikeSpriteSheet(std::span<const std::uint8_t> bytes);
// The same for the file at `path`, of which only the first 4 KiB are read; false when it
// cannot be read.
bool LooksLikeSpriteSheet(const std::string& path);

// Imports the file at `path` as a sprite sheet when it looks like one (ImportSpriteSheet),
// else as a picture (ImportBitmapFile), raising what they raise; true for a sheet. A
// picture too is refused when its image could not start within a library file (`fileEnd`
// as for ImportSpriteSheet).
bool ImportPictureOrSheet(ImageLibrary& doc, const std::string& path, int transparentIndex,
                          std::optional<std::uint64_t> fileEnd = std::nullopt);

}  // namespace zil
