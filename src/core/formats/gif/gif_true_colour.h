#pragma once
// Turning a true-colour frame (0x00RRGGBB pixels, kTransparentPixel where nothing is
// drawn) into palette indices for an animation. A frame of at most 255 colours keeps
// them exactly: it gets a colour table of its own, index 0 left for "nothing drawn" and
// its colours after it in the order they first appear. A frame of more colours takes,
// pixel by pixel, the nearest colour among entries 1 to 255 of a fallback palette (see
// NearestColourMap). The top byte of a colour other than kTransparentPixel is ignored.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/document/image_entry.h"
#include "core/import_export/nearest_colour.h"

namespace zil {

class TrueColourIndexer {
 public:
  explicit TrueColourIndexer(const PaletteBytes& fallback) : fallback_(fallback) {}

  // Looks at every pixel of a frame and decides how it is indexed.
  void Prepare(const std::uint32_t* pixels, std::size_t count);
  // After Prepare: the frame's own colours (0x00RRGGBB, entry 0 standing for "nothing
  // drawn"), or empty when the frame takes the fallback palette.
  std::span<const std::uint32_t> LocalColours() const { return colours_; }
  // After Prepare: the indices of `width` pixels of the prepared frame.
  void IndexRow(const std::uint32_t* pixels, int width, std::uint8_t* out);

  // The most colours a frame keeps exactly (index 0 is not a colour).
  static constexpr std::size_t kMostExactColours = 255;

 private:
  // An open-addressed table of the frame's colours: twice as many slots as colours it can
  // hold, so lookups stay short.
  static constexpr int kSlotBits = 9;
  static constexpr std::uint32_t kEmptySlot = kTransparentPixel;  // never a colour
  static std::size_t SlotOf(std::uint32_t rgb) { return (rgb * 0x9E3779B1u) >> (32 - kSlotBits); }
  // The index of `rgb`, added when new; false when the table is full.
  bool Remember(std::uint32_t rgb);
  std::uint8_t ExactIndex(std::uint32_t rgb) const;
  void Clear();

  PaletteBytes fallback_;
  std::array<std::uint32_t, std::size_t{1} << kSlotBits> keys_{};
  std::array<std::uint8_t, std::size_t{1} << kSlotBits> values_{};
  std::vector<std::uint32_t> colours_;
  bool exact_ = false;
};

}  // namespace zil
