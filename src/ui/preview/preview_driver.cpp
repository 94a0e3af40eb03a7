#include "ui/preview/preview_driver.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "core/formats/bitmap/dib.h"
#include "core/formats/bitmap/graphic_errors.h"
#include "ui/app/error_report.h"
#include "ui/app/out_of_memory.h"
#include "ui/document/library_document.h"
#include "ui/preview/frame_timer.h"
#include "ui/preview/onion_skin.h"
#include "ui/preview/pixel_surface.h"
#include "ui/preview/preview_widget.h"

namespace zil::ui {

namespace {

// A layer drawing `entry` at its offsets through `palette`; both outlive the frame. When
// the memory for the entry's picture cannot be had, the layer draws nothing and tells
// `leftOut`; the rest of the frame is drawn as usual.
PreviewLayer EntryLayer(const PaletteBytes& palette, const ImageEntry* entry, std::function<void()> leftOut) {
  return [&palette, entry, leftOut = std::move(leftOut)](Dib& dib, int& px, int& py) {
    px = entry->PX;
    py = entry->PY;
    try {
      return BuildPreviewBitmap(palette, entry, dib);
    } catch (const OutOfResourcesError&) {
      // The bitmap's own words for it name the class, not the image: told below.
    } catch (const std::bad_alloc&) {
    }
    leftOut();
    return false;
  };
}

}  // namespace

// The back buffer is made when the preview is first shown and follows its size. The
// frame timer ticks no faster than the screen refreshes, and only while there is a frame
// to draw.
PreviewDriver::PreviewDriver(PreviewWidget* preview, FrameTimer* timer, int slotCount, SlotViews slotViews,
                             QObject* parent)
    : QObject(parent),
      preview_(preview),
      timer_(timer),
      slotCount_(slotCount),
      slotViews_(std::move(slotViews)),
      dib_(std::make_unique<Dib>()) {
  // The onion palettes stay where they are while a frame refers to them.
  onionPalettes_.resize(2 * kMaxOnionDepth);
  preview_->onInitialize = [this] { initialize(); };
  preview_->onFinalize = [this] { finalize(); };
  preview_->onResized = [this] { requestFrame(); };
  timer_->setDisplay(preview_);
  timer_->onTick = [this] { drawFrame(); };
}

PreviewDriver::~PreviewDriver() {
  preview_->finalize();
  preview_->onInitialize = nullptr;
  preview_->onFinalize = nullptr;
  preview_->onResized = nullptr;
  timer_->onTick = nullptr;
  timer_->setEnabled(false);
}

void PreviewDriver::initialize() {
  try {
    scratch_ = std::make_unique<PixelSurface>();
  } catch (const std::bad_alloc&) {
    scratch_.reset();
  }
  if (!scratch_) throw std::runtime_error(tr("DirectDrawSurface 생성에 실패했습니다.").toStdString());
  scratch_->setSize(preview_->width(), preview_->height());
  requestFrame();
}

void PreviewDriver::finalize() { scratch_.reset(); }

void PreviewDriver::setZoom(int zoom) {
  if (zoom != zoom_) forgetUnshownImages();  // another zoom tries every image again
  zoom_ = zoom;
  requestFrame();
}

void PreviewDriver::setBackColor(QRgb color) {
  backColor_ = color;
  requestFrame();
}

void PreviewDriver::setHideGrid(bool hide) {
  hideGrid_ = hide;
  requestFrame();
}

// A velocity raised from 0 lets a held animation go on.
void PreviewDriver::setVelocity(int velocity) {
  velocity_ = velocity;
  requestFrame();
}

void PreviewDriver::setOnionSkin(bool shown, int slot, int depth) {
  onionShown_ = shown;
  onionSlot_ = slot;
  onionDepth_ = depth;
  requestFrame();
}

void PreviewDriver::setAnimating(bool on) {
  animating_ = on;
  if (onionShown_) requestFrame();  // the onion skin shows only while still
}

void PreviewDriver::wake() { timer_->setEnabled(true); }

// Something the preview shows changed: a document, a current cell, a slot, a setting
// or the preview's size. The frame timer wakes for it; nothing else wakes it.
void PreviewDriver::requestFrame() {
  framePending_ = true;
  timer_->setEnabled(true);
  emit frameChanged();
}

void PreviewDriver::drawFrame() {
  // A zoom outside 1..3 draws nothing and holds the animation until it is back.
  if (zoom_ < 1 || zoom_ > 3 || !preview_->canDraw() || !scratch_) {
    timer_->setEnabled(animating_);
    return;
  }
  if (framePending_) {
    framePending_ = false;
    collectLayers();
    drawCollectedLayers();
    preview_->present();
    reportUnshownImages();
  }
  advanceAnimation();
}

// A frame that cannot have the memory it is drawn with is said with the editor's message
// for running out of memory, once: it is drawn again when something changes, not on every
// tick, so the error box does not come back with each frame.
void PreviewDriver::drawCollectedLayers() {
  PixelSurface& backBuffer = preview_->surface();
  try {
    DrawPreviewFrame(backBuffer, *scratch_, *dib_, PreviewSettings{zoom_, backColor_, hideGrid_}, layers_);
    return;
  } catch (const OutOfResourcesError&) {
    // A surface's own words for it name the class: the editor's message is said below.
  } catch (const std::bad_alloc&) {
  } catch (...) {
    framePending_ = true;  // the back buffer holds part of a frame
    throw;
  }
  backBuffer.fill(PixelSurface::colorMatch(backColor_));  // no part of a frame stays on show
  newlyUnshown_.clear();
  ReportOutOfMemory();
}

// Said after the frame is on show, so that the error box stands over the images that could
// be drawn. Each image is said once; its layer leaves it out until it shows another one.
void PreviewDriver::reportUnshownImages() {
  std::vector<LayerImage> unshown;
  unshown.swap(newlyUnshown_);
  for (const LayerImage& image : unshown) ReportFailure(tr("Not enough memory to show image %1").arg(image.index));
}

// The current image of every open window, in slot order, then the onion skin; the
// frame draws them from the last down, so the onion skin lies under every window and
// slot 0 ends on top.
void PreviewDriver::collectLayers() {
  layers_.clear();
  for (int slot = 0; slot < slotCount_; ++slot) {
    const SlotView view = slotViews_(slot);
    addLayer(view.document, view.document ? &view.document->palette() : nullptr, view.current);
  }
  if (onionShown_ && !animating_) {
    const SlotView edited = slotViews_(onionSlot_);
    if (edited.document != nullptr) {
      const std::vector<OnionFrame> frames = OnionFrames(edited.current, edited.document->count(), onionDepth_);
      // Listed bottom first; the frame draws the list from its end.
      std::size_t palette = 0;
      for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame, ++palette) {
        onionPalettes_[palette] = OnionPalette(edited.document->palette(), frame->distance, backColor_);
        addLayer(edited.document, &onionPalettes_[palette], frame->index);
      }
    }
  }
  unshown_.resize(layers_.size());  // a layer no longer drawn forgets what it left out
}

// The next layer: image `index` of `document` through `palette`, or nothing when there is
// no such image or it was left out for want of memory and is still the layer's image.
void PreviewDriver::addLayer(const LibraryDocument* document, const PaletteBytes* palette, int index) {
  const std::size_t position = layers_.size();
  layers_.emplace_back();
  if (unshown_.size() <= position) unshown_.resize(position + 1);
  const ImageEntry* entry = document != nullptr ? document->entryAt(index) : nullptr;
  if (entry == nullptr) {
    unshown_[position] = LayerImage{};
    return;
  }
  const LayerImage image{document, index, entry->Pixels.Identity()};
  if (unshown_[position] == image) return;
  unshown_[position] = LayerImage{};
  layers_.back() = EntryLayer(*palette, entry, [this, position, image] { leaveOut(position, image); });
}

void PreviewDriver::leaveOut(std::size_t position, const LayerImage& image) {
  unshown_[position] = image;
  if (std::find(newlyUnshown_.begin(), newlyUnshown_.end(), image) == newlyUnshown_.end()) {
    newlyUnshown_.push_back(image);
  }
}

void PreviewDriver::forgetUnshownImages() { std::fill(unshown_.begin(), unshown_.end(), LayerImage{}); }

// While animating, one step per period of 1000 div velocity milliseconds. Velocity 0
// has no period: the frame holds until it is raised. The timer sleeps when no frame
// waits and no step is due.
void PreviewDriver::advanceAnimation() {
  if (animating_) {
    const int period = AnimationInterval(velocity_);
    if (period > 0) {
      timer_->setInterval(period);
      if (onStep) onStep();
      timer_->setEnabled(true);
      return;
    }
  }
  timer_->setInterval(1);
  timer_->setEnabled(framePending_);
}

}  // namespace zil::ui
