#pragma once
// StageScene: what the stage shows, collected afresh for each frame as the preview
// collects it: the current image of every open window (slot 0 on top), then the onion
// skin of the edited window while the animation stands still, the preview's background
// colour, and which layer is the edited image.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <deque>
#include <functional>
#include <vector>

#include "ui/stage/stage_frame.h"

namespace zil::ui {

class LibraryDocument;

// The image a slot shows: the document of its open window and that window's current
// image (a null document for a free slot).
struct SlotImage {
  LibraryDocument* document = nullptr;
  int index = -1;
};
using SlotImages = std::function<SlotImage(int slot)>;

// The preview's settings the stage draws with.
struct StageLook {
  QRgb background = 0xFF0000FF;
  bool onionShown = false;
  int onionSlot = -1;
  int onionDepth = 1;
  bool animating = false;
};

struct StageScene {
  std::vector<StageLayer> layers;  // top first
  std::vector<int> layerSlots;     // per layer, the slot whose window it shows; -1 for an onion frame
  int editedLayer = -1;            // the layer of the edited image, -1 when there is none
  QRgb background = 0xFF0000FF;

  // Collects the layers of slots 0 .. slotCount - 1 (the image of `editedSlot` is the
  // edited one) and, when the look shows it, the onion skin.
  void collect(int slotCount, const SlotImages& slotImages, int editedSlot, const StageLook& look);
  // The slot of the topmost window layer showing a colour at image pixel `point`, or -1.
  int slotAt(QPoint point) const;
  // The box of every window layer's image; empty when no window shows an image.
  QRect windowLayersBox() const;

 private:
  void add(const ImageEntry* entry, const PaletteBytes& palette, int slot);

  std::deque<StageColors> colors_;  // the layers' colour tables; a deque keeps them in place
};

}  // namespace zil::ui
