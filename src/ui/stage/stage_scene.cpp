/*
 * Rebuilds the stage's layer list on each collect: one layer per slot whose window shows an image,
 * top first, then the onion frames of the onion slot's document below them. add appends to layers,
 * layerSlots and colors_ together, so index i names one layer in all three. Each layer points at
 * its table in colors_, a deque, so later pushes leave earlier tables in place. slotAt and
 * windowLayersBox skip onion layers by their slot -1.
 */
#include "ui/stage/stage_scene.h"

#include "ui/document/library_document.h"
#include "ui/preview/onion_skin.h"

namespace zil::ui {

void StageScene::collect(int slotCount, const SlotImages& slotImages, int editedSlot, const StageLook& look) {
  layers.clear();
  layerSlots.clear();
  colors_.clear();
  editedLayer = -1;
  background = look.background;
  for (int slot = 0; slot < slotCount; ++slot) {
    const SlotImage image = slotImages(slot);
    const ImageEntry* entry = image.document != nullptr ? image.document->entryAt(image.index) : nullptr;
    if (entry == nullptr) continue;
    // Set before add, so the layer's index is the current size.
    if (slot == editedSlot) editedLayer = static_cast<int>(layers.size());
    add(entry, image.document->palette(), slot);
  }
  if (!look.onionShown || look.animating || look.onionSlot < 0 || look.onionSlot >= slotCount) return;
  const SlotImage edited = slotImages(look.onionSlot);
  if (edited.document == nullptr) return;
  // Listed bottom first; the layers are drawn from the end of the list.
  const std::vector<OnionFrame> frames = OnionFrames(edited.index, edited.document->count(), look.onionDepth);
  // Reversed so the bottom frame ends up last and is drawn first.
  for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
    if (const ImageEntry* entry = edited.document->entryAt(frame->index)) {
      add(entry, OnionPalette(edited.document->palette(), frame->distance, look.background), -1);
    }
  }
}

void StageScene::add(const ImageEntry* entry, const PaletteBytes& palette, int slot) {
  colors_.push_back(StageColorsOf(palette));
  layers.push_back(StageLayer{entry, &colors_.back()});
  layerSlots.push_back(slot);
}

int StageScene::slotAt(QPoint point) const {
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (layerSlots[i] >= 0 && LayerCovers(layers[i], point)) return layerSlots[i];
  }
  return -1;
}

QRect StageScene::windowLayersBox() const {
  QRect box;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (layerSlots[i] >= 0) box = box.united(LayerBox(*layers[i].entry));
  }
  return box;
}

}  // namespace zil::ui
