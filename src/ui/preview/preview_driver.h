#pragma once
// PreviewDriver: runs the preview. It draws a frame through the frame timer whenever
// something the preview shows changed, and only then, with its zoom and background
// colour; while animating, each tick a period is due steps the animation on by asking
// its owner to step every window. It reads what each slot shows when it draws, so it
// knows the documents but none of the windows.
//
// An image whose picture cannot be had for want of memory is said once ("Not enough
// memory to show image N") and left out of the frames, the other images still drawn,
// until its layer shows another image or the zoom changes: then it is tried again.
#include <QColor>
#include <QObject>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ui/preview/preview_frame.h"

namespace zil {
class Dib;
}

namespace zil::ui {

class FrameTimer;
class LibraryDocument;
class PixelSurface;
class PreviewWidget;

class PreviewDriver : public QObject {
  Q_OBJECT

 public:
  // What one slot shows: the document of its open window and that window's current
  // image (a null document for a free slot).
  struct SlotView {
    const LibraryDocument* document = nullptr;
    int current = -1;
  };
  using SlotViews = std::function<SlotView(int slot)>;

  // Draws into `preview` on the ticks of `timer`, the slots 0 .. slotCount - 1 that
  // `slotViews` gives, slot 0 on top; `slotViews` gives a null document for any other
  // slot. Both controls must outlive the driver.
  PreviewDriver(PreviewWidget* preview, FrameTimer* timer, int slotCount, SlotViews slotViews,
                QObject* parent = nullptr);
  // The preview's and the timer's handlers refer to the driver: they run their last first.
  ~PreviewDriver() override;

  // Raised on each step of the animation.
  std::function<void()> onStep;

  // The settings; each change asks for a frame.
  int zoom() const { return zoom_; }
  void setZoom(int zoom);
  QRgb backColor() const { return backColor_; }
  void setBackColor(QRgb color);
  bool hideGrid() const { return hideGrid_; }
  void setHideGrid(bool hide);
  // Velocity 0 holds the animation until it is raised.
  void setVelocity(int velocity);
  // The onion skin around the current image of `slot`, `depth` frames each side; it
  // shows only while the animation stands still.
  void setOnionSkin(bool shown, int slot, int depth);
  bool onionShown() const { return onionShown_; }
  int onionSlot() const { return onionSlot_; }
  int onionDepth() const { return onionDepth_; }

  bool isAnimating() const { return animating_; }
  // Starting or stopping asks for a frame when the onion skin is to show or go.
  void setAnimating(bool on);
  // Wakes the frame timer: a running animation steps on its next tick.
  void wake();

  // Something the preview shows changed: the frame timer wakes for it, and frameChanged
  // tells whoever else shows the same layers.
  void requestFrame();
  // True while the preview waits for a change to draw.
  bool framePending() const { return framePending_; }
  // Draws one frame when something changed and, while animating, steps on when a
  // period is due. The frame timer's tick.
  void drawFrame();

 signals:
  // What the preview shows changed (a document, a current image, a slot, a setting, a
  // step of the animation): its next frame differs.
  void frameChanged();

 private:
  // The image one layer of the frame shows: a window's current image or an onion frame.
  // The pixels' identity tells an image replaced at the same index from the one before.
  struct LayerImage {
    const LibraryDocument* document = nullptr;
    int index = -1;
    std::uint64_t pixels = 0;
    bool operator==(const LayerImage&) const = default;
  };

  void initialize();
  void finalize();
  void collectLayers();
  void addLayer(const LibraryDocument* document, const PaletteBytes* palette, int index);
  void leaveOut(std::size_t position, const LayerImage& image);
  void forgetUnshownImages();
  void reportUnshownImages();
  void drawCollectedLayers();
  void advanceAnimation();

  PreviewWidget* preview_;
  FrameTimer* timer_;
  int slotCount_;
  SlotViews slotViews_;
  int zoom_ = 1;
  QRgb backColor_ = qRgb(0, 0, 255);
  bool hideGrid_ = false;
  int velocity_ = 5;
  bool onionShown_ = false;
  int onionSlot_ = -1;
  int onionDepth_ = 1;
  bool animating_ = false;
  bool framePending_ = true;
  // The layers of the frame being drawn and the onion frames' palettes they refer to.
  std::vector<PreviewLayer> layers_;
  std::vector<PaletteBytes> onionPalettes_;
  // Per layer position, the image whose picture could not be had (a null document when
  // none); the layer draws nothing while it shows that image at the same zoom.
  std::vector<LayerImage> unshown_;
  // The images left out in the frame just drawn, to be said once it is on screen.
  std::vector<LayerImage> newlyUnshown_;
  std::unique_ptr<Dib> dib_;
  // Each drawn image is magnified into this surface before it goes onto the back
  // buffer; it lives from the preview's initialisation to its finalisation.
  std::unique_ptr<PixelSurface> scratch_;
};

}  // namespace zil::ui
