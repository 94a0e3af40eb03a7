#pragma once
// Sprite sheets: a run of images side by side in one indexed PNG picture, with a JSON file
// beside it that says where each image lies in the picture and where its origin is (the
// "json-array" layout pixel-art editors and game engines read, or its "json-hash" form),
// and the way back: a sheet of either kind, or one spread over many pictures, cut into
// one image per frame.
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

// How a sheet's JSON file lists its frames. A list keeps them in order and names each by
// its "filename"; a table keyed by frame name (what pixi.js reads) names them so that
// the frames of many sheets loaded into one engine never share a name.
enum class SpriteSheetForm { Array, Hash };

// The frame rate a sheet's "duration"s follow unless told otherwise, and the rates a
// sheet takes: a frame lasts at least 1 ms.
constexpr int kDefaultSheetFps = 10;
constexpr int kHighestSheetFps = 1000;

struct SpriteSheetOptions {
  int Columns = 0;  // images per row; 0 makes the sheet near-square (LayOutSpriteSheet)
  SpriteSheetForm Form = SpriteSheetForm::Array;
  int FramesPerSecond = kDefaultSheetFps;  // 1 .. kHighestSheetFps
};

// The name of image `index` in the table form of the sheet `pngPath`: the picture's file
// name without its extension, "_" and the index as `zil export` numbers its files
// ("walk.png", image 3: "walk_000003"). Unique across the sheets of one folder.
std::string SpriteSheetFrameName(const std::string& pngPath, int index);

// How long one frame of a sheet lasts at `fps` frames a second: 1000 / fps milliseconds,
// rounded to the nearest (halves up). Throws Error unless 1 <= fps <= kHighestSheetFps.
int SpriteSheetFrameDuration(int fps);

// Writes the images of `range` as the sheet `pngPath` (8-bit indexed, the library's
// palette, index 0 transparent and between images) and its JSON file (SpriteSheetJsonPath),
// both in place together or neither. In the list form each frame's "filename" is the name
// `zil export --png` gives the image; in the table form its key is SpriteSheetFrameName.
// Each frame is the image's stored size, lasts SpriteSheetFrameDuration(options.
// FramesPerSecond) and carries its offsets ("offset", and "pivot" as a fraction of its
// size, repeated as "anchor"). Returns the indexes of the images left out for having no
// pixels. Throws
// Error naming the file when the run holds no image with pixels, the sheet would be
// larger than kLargestSheetSide a side, the options are out of bounds or a file cannot
// be written.
std::vector<int> WriteSpriteSheet(const ImageLibrary& doc, ImageRange range, const std::string& pngPath,
                                  const SpriteSheetOptions& options = {});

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
  int Picture = 0;  // which of the sheet's pictures (SpriteSheetDescription::ImageNames) it lies in
};

struct SpriteSheetDescription {
  // The pictures, relative to the JSON file's folder: "meta"."image" of a single sheet,
  // or the "image" of each of the "textures" of a sheet spread over many pictures.
  std::vector<std::string> ImageNames;
  // The frames of every picture, picture by picture, each in the order of its text.
  std::vector<SpriteSheetFrame> Frames;
};

// Reads a sheet's JSON text, checking every frame; files are not touched. The text is an
// object with "frames" and "meta"."image", or with "textures", a list of objects each
// with its "image" and "frames" (as packers write a sheet spread over many pictures).
// `frames` may be a list of frames with their "filename"s or a table from file name to
// frame, taken in the order of the text. Offsets come from "offset", else from "pivot"
// (a fraction of "sourceSize"), else from "anchor" (the same), else are kImportedPX /
// kImportedPY; a trimmed frame adds
// its "spriteSourceSize" x and y. Throws ImportError starting with `nameForMessages`
// and naming the first bad texture and frame: not JSON, not an object with "frames" or
// "textures" ("not a sprite sheet"), no frames, a region that is not four whole
// numbers, a size of 0 or larger than an image can be, offsets beyond 16 bits, frames of
// more than kLargestSheetPixelBytes in all, no picture named.
SpriteSheetDescription ParseSpriteSheet(std::string_view json, const std::string& nameForMessages);

// Appends one image per frame of the sheet whose JSON file is `jsonPath`, in the order
// of its frames, cut from its pictures, each read as ImportBitmapFile reads a picture
// (an indexed one keeps its indices and gets its tRNS transparency, else the
// `transparentIndex` substitution; true colour takes the nearest colours of the palette);
// each picture's colours then replace the first colours of the palette, picture after
// picture, as importing them one by one would. Raises MissingFileError when there is no file at
// `jsonPath`, else ImportError naming the file (and the frame) for anything wrong with
// the sheet or its picture; the document is then exactly as it was. Frames that would put
// an image past where a library file can place one are refused before the picture is
// read; `fileEnd` is where the images go in the library's file when `doc` is not that
// library (a worker's scratch library), else it is LibraryFileEnd(doc).
void ImportSpriteSheet(ImageLibrary& doc, const std::string& jsonPath, int transparentIndex,
                       std::optional<std::uint64_t> fileEnd = std::nullopt);

// Whether `bytes` are meant as a sprite sheet's JSON text: after an optional UTF-8 byte
// order mark and white space they start with "{" or "[", or they are a whole JSON text
// of another kind (a number, a string). No picture starts so, and a damaged sheet or a
// JSON text that is no sheet is then refused by the sheet reader with the fault it has
// (a syntax error and where, no "frames", "not a sprite sheet"), not by a picture reader
// that could only say it is no picture.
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
