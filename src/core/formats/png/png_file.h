#pragma once
// Reading and writing PNG files through libpng. Pictures are read row by row, so that
// importing one never holds more than its rows of output (an interlaced true-colour
// picture is the exception: its passes need the whole picture).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/document/image_entry.h"
#include "core/support/error.h"

namespace zil {

// The file is not a PNG libpng can read: damaged, truncated or of an unknown kind.
// The message is libpng's own description of the fault.
class PngError : public Error {
 public:
  using Error::Error;
};

// True when `bytes` start with the 8-byte PNG signature.
bool HasPngSignature(std::span<const std::uint8_t> bytes);

// The width and height an IHDR chunk right after the signature announces, read before
// libpng sees the file, so that sizes can be refused with our own message first.
// False when the file is too short or the first chunk is not IHDR.
bool PeekPngSize(std::span<const std::uint8_t> bytes, std::uint32_t& width, std::uint32_t& height);

// Largest width and height the reader lets libpng accept (entries have 16-bit sizes).
constexpr std::uint32_t kPngLargestSide = 32767;

// The contents of a grAb chunk: where a picture's origin lies, in pixels right of and
// below its top-left corner. An image's offsets are the opposite: PX = -X, PY = -Y.
struct PngGrab {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  bool operator==(const PngGrab&) const = default;
};

struct PngReadState;  // libpng's structures and the error text

// Reads a PNG file that is in memory (`file` must outlive the reader).
//  - indexed pictures (colour type 3, any depth): rows of one palette index per pixel,
//    the PLTE colours in Colours (blue, green, red, 0) and their count in ColourCount;
//  - every other kind (grey, grey + alpha, RGB, RGBA, 16-bit channels, tRNS): rows of
//    red, green, blue, alpha bytes; a tRNS colour becomes alpha 0, 16-bit channels are
//    scaled to 8 bits, grey is spread to the three channels. No gamma correction.
// The first grAb chunk before IEND is read as well, before the pixels or after them (one
// of another length than 8 bytes is a damaged file; one that fails its checksum is
// dropped). Every call raises PngError on a damaged file; the reader is then of no
// further use.
class PngReader {
 public:
  explicit PngReader(std::span<const std::uint8_t> file);  // reads up to the pixels
  ~PngReader();
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Indexed() const { return indexed_; }
  // Bytes ReadRow writes: Width() for indexed pictures, 4 * Width() otherwise.
  std::size_t RowBytes() const { return rowBytes_; }
  // 1, or 7 for an interlaced picture: each pass calls ReadRow for every row, into the
  // same row buffers, and each pass fills in its own pixels.
  int Passes() const { return passes_; }
  int ColourCount() const { return colourCount_; }
  const PaletteBytes& Colours() const { return colours_; }
  // The first grAb chunk of the file, when there is one, known from the start.
  const std::optional<PngGrab>& Grab() const { return grab_; }
  // An indexed picture's tRNS chunk: the alpha of each palette index (255 for the
  // indexes past the chunk's end). None when the picture has no such chunk.
  const std::optional<std::array<std::uint8_t, 256>>& ColourAlphas() const { return colourAlphas_; }

  // The next row, top row first (RowBytes() bytes).
  void ReadRow(std::uint8_t* row);
  // Reads what follows the pixels up to the end chunk, checking it.
  void Finish();

 private:
  std::unique_ptr<PngReadState> state_;
  int width_ = 0;
  int height_ = 0;
  bool indexed_ = false;
  std::size_t rowBytes_ = 0;
  int passes_ = 1;
  int colourCount_ = 0;
  PaletteBytes colours_{};
  std::optional<PngGrab> grab_;
  std::optional<std::array<std::uint8_t, 256>> colourAlphas_;
};

// An indexed PNG (colour type 3, bit depth 8, a PLTE of all 256 colours of `palette`, a
// tRNS chunk making index 0 fully transparent and every other index opaque), with a grAb
// chunk between tRNS and IDAT when `grab` is given.
// `pixels` holds the bottom row first, `rowStride` bytes apart,
// `width` bytes used of each. Empty result when the arguments are unusable (a side of 0
// or less, more than 2^31 - 1 pixels a side, a stride shorter than the width) or when
// memory runs out.
std::vector<std::uint8_t> EncodePng8(int width, int height, const std::uint8_t* pixels, int rowStride,
                                     const PaletteBytes& palette, std::optional<PngGrab> grab = std::nullopt);

}  // namespace zil
