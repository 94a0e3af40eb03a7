#pragma once
// What one preview frame is drawn from: the settings, the back buffer and, for every
// slot, the current image with its library's palette. A frame drawn from equal inputs
// is the same frame, so the preview draws again only when something changed: an idle
// editor then costs next to nothing, even at zoom 3.
#include <array>
#include <cstdint>

#include "core/image_entry.h"
#include "ui/preview_frame.h"

namespace zil::ui {

class PreviewInputs {
 public:
  static constexpr int kSlots = 8;

  // The back buffer by its pixels' place and size: a re-made buffer counts as new.
  struct BackBuffer {
    const void* Pixels = nullptr;
    int Width = 0;
    int Height = 0;
    bool operator==(const BackBuffer&) const = default;
  };

  // Compares the inputs with those of the last recorded frame and records them; true
  // when anything differs (or nothing was recorded). `entries` and `palettes` are in
  // slot order; a null entry is a slot that draws nothing.
  bool Changed(const PreviewSettings& settings, const BackBuffer& back,
               const std::array<const ImageEntry*, kSlots>& entries,
               const std::array<const PaletteBytes*, kSlots>& palettes);
  // The next frame is drawn whatever its inputs (the back buffer was written to).
  void Forget() { recorded_ = false; }

 private:
  struct Layer {
    bool Drawn = false;
    std::int16_t Width = 0;
    std::int16_t Height = 0;
    std::int16_t PX = 0;
    std::int16_t PY = 0;
    PaletteBytes Palette{};
    PixelBytes Pixels;
  };
  static bool Same(const Layer& layer, const ImageEntry* entry, const PaletteBytes* palette);

  bool recorded_ = false;
  PreviewSettings settings_;
  BackBuffer back_;
  std::array<Layer, kSlots> layers_;
};

}  // namespace zil::ui
