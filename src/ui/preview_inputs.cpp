/*
 * Compares the inputs of one preview frame with those recorded for the last frame, recording the
 * new ones, so the caller redraws only on a difference. Each slot's image and palette are kept in
 * a Layer and checked field by field.
 */
#include "ui/preview_inputs.h"

namespace zil::ui {

bool PreviewInputs::Same(const Layer& layer, const ImageEntry* entry, const PaletteBytes* palette) {
  // A slot with no image or no palette draws nothing, so it matches only a layer that drew nothing
  // too.
  if (entry == nullptr || palette == nullptr) return !layer.Drawn;
  return layer.Drawn && layer.Width == entry->Width && layer.Height == entry->Height && layer.PX == entry->PX &&
         layer.PY == entry->PY && layer.Palette == *palette && layer.Pixels == entry->Pixels;
}

bool PreviewInputs::Changed(const PreviewSettings& settings, const BackBuffer& back,
                            const std::array<const ImageEntry*, kSlots>& entries,
                            const std::array<const PaletteBytes*, kSlots>& palettes) {
  // Only zoom, back colour and grid visibility are compared, though the whole settings value is
  // stored.
  bool changed = !recorded_ || settings.Zoom != settings_.Zoom || settings.BackColor != settings_.BackColor ||
                 settings.HideGrid != settings_.HideGrid || !(back == back_);
  settings_ = settings;
  back_ = back;
  for (int slot = 0; slot < kSlots; ++slot) {
    const ImageEntry* entry = entries[slot];
    const PaletteBytes* palette = palettes[slot];
    Layer& layer = layers_[slot];
    if (Same(layer, entry, palette)) continue;
    changed = true;
    // The layer is marked undrawn and emptied, so a later empty slot matches it.
    if (entry == nullptr || palette == nullptr) {
      layer.Drawn = false;
      layer.Pixels.clear();
      continue;
    }
    layer.Drawn = true;
    layer.Width = entry->Width;
    layer.Height = entry->Height;
    layer.PX = entry->PX;
    layer.PY = entry->PY;
    layer.Palette = *palette;
    layer.Pixels = entry->Pixels;
  }
  recorded_ = true;
  return changed;
}

}  // namespace zil::ui
