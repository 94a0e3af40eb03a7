#pragma once
// Palette files of several kinds, read by their content and written by their name:
// indexed PNG files and 1-, 4- and 8-bit bitmaps (their colour tables), GIMP palettes
// (.gpl), Adobe colour tables (.act) and our palette texts (.pal).
#include <cstdint>
#include <span>
#include <string>

#include "core/document/image_entry.h"
#include "core/support/error.h"

namespace zil {

// The colours a palette file gives: the first Count entries of Colours (blue, green,
// red, 0), which replace the first entries of a palette.
struct PaletteColours {
  int Count = 0;
  PaletteBytes Colours{};
  // What the user should know of colours the file holds but Colours leaves out (a GIMP
  // palette of more than 256 colours); empty when the whole file was read.
  std::string Note;
};

// The colours of the palette file whose bytes are `bytes`; `path` names it in messages.
// The kind is told by the content, in this order:
//  - the PNG signature: the PLTE of an indexed PNG file (any other PNG is refused);
//  - "BM": the colour table of a 1-, 4- or 8-bit bitmap (true colour is refused);
//  - a first line "GIMP Palette" (blanks may follow): lines "R G B [name]" with values 0 to 255, besides
//    "Name:" and "Columns:" lines, '#' comments and blank lines; after a line "Channels: RGBA" lines
//    "R G B A [name]", whose alpha is passed over ("Channels: RGB" goes back). At least 1 colour;
//    of more than 256 the first 256 are given, and Note says so;
//  - exactly 768 bytes, or 772 whose last four are a big-endian colour count (1 to 256,
//    0 taken as all 256) and transparent index: red, green, blue triplets (.act). A
//    palette text of that size (starting "JASC-PAL") stays a palette text;
//  - anything else: a palette text, read as ApplyPaletteText reads it (Count is then the
//    number of its colour lines, 0 to 256).
// Throws zil::Error with a message naming the file, and the line for a bad GIMP palette.
PaletteColours ReadPaletteColours(std::span<const std::uint8_t> bytes, const std::string& path);

// The same for the file at `path`. Only regular files are read (see RegularFile); a palette
// text is read as LoadPaletteText reads it, and a file that cannot be read at all gets
// its message, PaletteUnreadableMessage(path). Other kinds are read up to
// kLargestPaletteSource bytes (a PNG file's colours come before its pixels, so only as
// much of it is read); a larger bitmap or GIMP palette is refused.
PaletteColours ReadPaletteColours(const std::string& path);
constexpr std::size_t kLargestPaletteSource = std::size_t{64} << 20;

// `palette` with its first entries' colours replaced by `colours` (reserved bytes kept).
PaletteBytes WithColours(const PaletteBytes& palette, const PaletteColours& colours);

// Reads the palette file at `path` into the first entries of `palette`. Throws as
// ReadPaletteColours does; the palette is then unchanged. Returns the colours' Note (the
// caller tells the user; empty when the whole file was read).
std::string LoadPaletteFile(const std::string& path, PaletteBytes& palette);

// Writes all 256 colours of `palette` to `path`, in the kind its extension names (any
// case): ".pal" a palette text ("JASC-PAL", "0100", "256", then "R G B" lines, CR LF),
// ".gpl" a GIMP palette (named after the file, 16 columns, "R G B<TAB>Index N"), ".act"
// 768 bytes of red, green, blue. The file is replaced whole or not at all (AtomicFile).
// Throws zil::Error "PATH: unknown palette format (use .pal, .gpl or .act)" for another
// extension, FileWriteError when writing fails.
void WritePaletteFile(const std::string& path, const PaletteBytes& palette);

}  // namespace zil
