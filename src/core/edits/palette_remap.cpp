/*
 * Builds a table that translates each old palette index to one of the new palette, runs every
 * image's pixels through it into fresh buffers and keeps only the images that change; ApplyRemap
 * then swaps those in and sets the palette. When the table maps every index to itself, no image is
 * visited at all.
 */
#include "core/edits/palette_remap.h"

#include "core/document/pixel_builder.h"
#include "core/import_export/nearest_colour.h"

namespace zil {

namespace {

// Each palette entry takes 4 bytes and the fourth is not read; byte 2 becomes bits 16-23, byte 1
// bits 8-15 and byte 0 bits 0-7.
std::uint32_t ColourAt(const PaletteBytes& palette, std::size_t index) {
  const std::uint8_t* entry = palette.data() + index * 4;
  return (std::uint32_t{entry[2]} << 16) | (std::uint32_t{entry[1]} << 8) | entry[0];
}

bool ChangesNothing(const std::array<std::uint8_t, 256>& table) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i] != i) return false;
  return true;
}

// `entry` with every pixel put through `table`, or false when none changes. The new
// entry gets pixels of its own: the old ones may be shared with a clipboard or history.
bool RemapEntry(const ImageEntry& entry, const std::array<std::uint8_t, 256>& table, ImageEntry& remapped) {
  const std::uint8_t* source = entry.Pixels.data();
  const std::size_t size = entry.Pixels.size();
  std::size_t first = 0;
  while (first < size && table[source[first]] == source[first]) ++first;
  if (first == size) return false;
  PixelBuilder pixels(size);
  std::uint8_t* target = pixels.data();
  for (std::size_t i = 0; i < size; ++i) target[i] = table[source[i]];
  remapped = entry;
  remapped.Pixels = std::move(pixels).Freeze();
  return true;
}

}  // namespace

std::array<std::uint8_t, 256> RemapTable(const PaletteBytes& oldPalette, const PaletteBytes& newPalette) {
  NearestColourMap map(newPalette);
  std::array<std::uint8_t, 256> table{};
  // Starts at 1: table{} already holds 0 for index 0.
  for (std::size_t i = 1; i < table.size(); ++i) table[i] = map.Search(ColourAt(oldPalette, i));
  return table;
}

RemapResult RemappedLibrary(const ImageLibrary& doc, const PaletteColours& colours) {
  RemapResult result;
  result.Palette = WithColours(doc.Palette, colours);
  const std::array<std::uint8_t, 256> table = RemapTable(doc.Palette, result.Palette);
  if (ChangesNothing(table)) return result;
  for (int position = 0; position < doc.Count(); ++position) {
    ImageEntry remapped;
    if (RemapEntry(doc.At(position), table, remapped)) result.Changed.push_back({position, std::move(remapped)});
  }
  return result;
}

void ApplyRemap(ImageLibrary& doc, RemapResult& result) {
  // ExchangeEntries throws before changing anything, so setting the palette afterwards leaves both
  // untouched on a throw.
  ExchangeEntries(doc, result.Changed);
  doc.Palette = result.Palette;
}

}  // namespace zil
