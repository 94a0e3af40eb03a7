#pragma once
// Builders for the documents, entries and palettes that tests and benchmarks work with,
// and whole-file reading and writing. Plain C++: the window tests can use it as well.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/document/image_library.h"

namespace zil::test_support {

using Bytes = std::vector<std::uint8_t>;

// The whole file at `path` (empty when it cannot be read).
inline Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes `bytes` as the whole file at `path`.
inline void WriteAll(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Palette byte i is i * step + offset (modulo 256). With an odd step every byte differs
// from its neighbours, so a colour or reserved byte written to the wrong place shows.
inline PaletteBytes PatternPalette(int step = 13, int offset = 1) {
  PaletteBytes palette{};
  for (std::size_t i = 0; i < palette.size(); ++i)
    palette[i] = static_cast<std::uint8_t>(i * static_cast<std::size_t>(step) + static_cast<std::size_t>(offset));
  return palette;
}

// An entry of `width` x `height` with offsets `px`, `py` and pixels that differ with
// `seed`; a width that is not a multiple of 4 gets its padded row length of pixels.
inline ImageEntry MakeEntry(int width, int height, int px, int py, int seed) {
  ImageEntry entry;
  entry.Width = static_cast<std::int16_t>(width);
  entry.Height = static_cast<std::int16_t>(height);
  entry.PX = static_cast<std::int16_t>(px);
  entry.PY = static_cast<std::int16_t>(py);
  PixelBuilder pixels(entry.PixelSize());
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint8_t>(i * 7 + static_cast<std::size_t>(seed));
  entry.Pixels = std::move(pixels).Freeze();
  return entry;
}

// A width x height entry whose every pixel is `index`.
inline ImageEntry SolidEntry(int width, int height, std::uint8_t index = 1, int px = 0, int py = 0) {
  ImageEntry entry;
  entry.Width = static_cast<std::int16_t>(width);
  entry.Height = static_cast<std::int16_t>(height);
  entry.PX = static_cast<std::int16_t>(px);
  entry.PY = static_cast<std::int16_t>(py);
  entry.Pixels = PixelBuilder(entry.PixelSize(), index).Freeze();
  return entry;
}

// An entry from upright rows of palette indexes (row 0 on top), padded to the row stride
// with index 0.
inline ImageEntry EntryFromRows(const std::vector<std::vector<std::uint8_t>>& rows, int px, int py) {
  ImageEntry entry;
  entry.Height = static_cast<std::int16_t>(rows.size());
  entry.Width = static_cast<std::int16_t>(rows.empty() ? 0 : rows[0].size());
  entry.PX = static_cast<std::int16_t>(px);
  entry.PY = static_cast<std::int16_t>(py);
  const std::size_t stride = static_cast<std::size_t>(RowStride(entry.Width));
  PixelBuilder pixels(entry.PixelSize(), 0);
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) pixels[(rows.size() - 1 - y) * stride + x] = rows[y][x];
  }
  entry.Pixels = std::move(pixels).Freeze();
  return entry;
}

// A library of `entries` with PatternPalette(13, paletteSeed).
inline ImageLibrary MakeLibrary(std::initializer_list<ImageEntry> entries, int paletteSeed = 3) {
  ImageLibrary doc;
  doc.Palette = PatternPalette(13, paletteSeed);
  for (const ImageEntry& entry : entries) doc.Append(entry);
  return doc;
}

}  // namespace zil::test_support
