#pragma once
// Changing a library's palette while its sprites keep their look: each pixel takes the
// new palette's nearest colour (among 1 to 255) to the colour it showed. Index 0 draws
// nothing and stays 0. Offsets and sizes stay as they are.
//
// RemappedLibrary computes the new palette and entries without changing the library, so
// an edit history can apply them as one step (ExchangeEntries and the palette) and undo
// them the same way.
#include <array>
#include <cstdint>
#include <vector>

#include "core/document/image_library.h"
#include "core/edits/range_trim.h"
#include "core/formats/palette/palette_file.h"

namespace zil {

// What each old index becomes under `newPalette`: 0 stays 0, any other index i the index
// among 1 to 255 of the colour of `newPalette` nearest to colour i of `oldPalette` (see
// NearestColourMap).
std::array<std::uint8_t, 256> RemapTable(const PaletteBytes& oldPalette, const PaletteBytes& newPalette);

struct RemapResult {
  PaletteBytes Palette{};            // the library's palette with the file's colours first
  std::vector<PlacedEntry> Changed;  // new entries for every image whose pixels change, in order
};

// The palette `doc` gets from `colours` (replacing its first entries, as loading a
// palette file does) and its images redrawn in it. Throws std::bad_alloc only.
RemapResult RemappedLibrary(const ImageLibrary& doc, const PaletteColours& colours);

// Puts RemappedLibrary's result into `doc`; `result.Changed` then holds the old entries
// (see ExchangeEntries).
void ApplyRemap(ImageLibrary& doc, RemapResult& result);

}  // namespace zil
