/*
 * Turns a frame into palette indices in two steps: Prepare collects up to 255 distinct colours
 * into an open-addressed table, and IndexRow then looks each pixel up there. A frame with more
 * colours instead maps each pixel to the nearest fallback entry. Prepare must run on a frame
 * before its rows are indexed.
 */
#include "core/formats/gif/gif_true_colour.h"

#include "core/import_export/nearest_colour.h"

namespace zil {

namespace {

std::uint32_t Rgb(std::uint32_t pixel) { return pixel & 0x00FFFFFFu; }

}  // namespace

void TrueColourIndexer::Clear() {
  keys_.fill(kEmptySlot);
  colours_.assign(1, 0);  // entry 0: nothing drawn; its colour is never shown
}

bool TrueColourIndexer::Remember(std::uint32_t rgb) {
  for (std::size_t slot = SlotOf(rgb);; slot = (slot + 1) % keys_.size()) {
    if (keys_[slot] == rgb) return true;
    if (keys_[slot] == kEmptySlot) {
      // Size 256 means 255 colours plus entry 0, so every index fits a byte. With at most 255 keys
      // in 512 slots, probing always reaches an empty slot.
      if (colours_.size() > kMostExactColours) return false;
      keys_[slot] = rgb;
      values_[slot] = static_cast<std::uint8_t>(colours_.size());
      colours_.push_back(rgb);
      return true;
    }
  }
}

std::uint8_t TrueColourIndexer::ExactIndex(std::uint32_t rgb) const {
  std::size_t slot = SlotOf(rgb);
  while (keys_[slot] != rgb) slot = (slot + 1) % keys_.size();
  return values_[slot];
}

void TrueColourIndexer::Prepare(const std::uint32_t* pixels, std::size_t count) {
  Clear();
  exact_ = true;
  std::uint32_t last = kTransparentPixel;
  for (std::size_t i = 0; i < count; ++i) {
    // A run of one pixel value is looked up once. Pixels that differ only in the top byte share an
    // entry.
    if (pixels[i] == last || pixels[i] == kTransparentPixel) continue;
    last = pixels[i];
    if (!Remember(Rgb(last))) {
      exact_ = false;
      colours_.clear();
      return;
    }
  }
}

void TrueColourIndexer::IndexRow(const std::uint32_t* pixels, int width, std::uint8_t* out) {
  if (!exact_) {
    NearestColourMapFor(fallback_).MapRow(
        width, out, [&](int x) { return pixels[x] == kTransparentPixel ? kTransparentPixel : Rgb(pixels[x]); });
    return;
  }
  std::uint32_t last = kTransparentPixel;
  std::uint8_t lastIndex = 0;
  for (int x = 0; x < width; ++x) {
    if (pixels[x] != last) {
      last = pixels[x];
      // Transparent pixels get index 0, the entry for "nothing drawn".
      lastIndex = last == kTransparentPixel ? 0 : ExactIndex(Rgb(last));
    }
    out[x] = lastIndex;
  }
}

}  // namespace zil
