// The main window's preview: the display control's surfaces, a frame whenever what it
// shows changed, the zoom, the background colour and the animation.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <new>
#include <span>
#include <stdexcept>
#include <vector>

#include "ui/app/user_dialogs.h"
#include "ui/document/library_document.h"
#include "ui/library_window/library_window.h"
#include "ui/main_window/main_window.h"
#include "ui/preview/frame_timer.h"
#include "ui/preview/onion_skin.h"
#include "ui/preview/preview_frame.h"
#include "ui/preview/preview_widget.h"
#include "ui/widgets/int_text.h"
#include "ui/widgets/spin_field.h"

namespace zil::ui {

namespace {

// A layer drawing `entry` at its offsets through `palette`; both outlive the frame.
PreviewLayer EntryLayer(const PaletteBytes& palette, const ImageEntry* entry) {
  return [&palette, entry](Dib& dib, int& px, int& py) {
    px = entry->PX;
    py = entry->PY;
    return BuildPreviewBitmap(palette, entry, dib);
  };
}

}  // namespace

void MainWindow::initializePreview() {
  try {
    scratch_ = std::make_unique<PixelSurface>();
  } catch (const std::bad_alloc&) {
    scratch_.reset();
  }
  if (!scratch_) throw std::runtime_error(tr("DirectDrawSurface 생성에 실패했습니다.").toStdString());
  scratch_->setSize(preview_->width(), preview_->height());
  requestPreviewFrame();
}

void MainWindow::finalizePreview() { scratch_.reset(); }

// Something the preview shows changed: a document, a current cell, a slot, a setting
// or the preview's size. The frame timer wakes for it; nothing else wakes it.
void MainWindow::requestPreviewFrame() {
  framePending_ = true;
  frameTimer_->setEnabled(true);
}

void MainWindow::drawPreviewFrame() {
  // A zoom outside 1..3 draws nothing and holds the animation until it is back.
  if (zoom_ < 1 || zoom_ > 3 || !preview_->canDraw() || !scratch_) {
    frameTimer_->setEnabled(animating_);
    return;
  }
  if (framePending_) {
    framePending_ = false;
    const PreviewSettings settings{zoom_, backColor_, hideGridBox_->isChecked()};
    // The current image of every open window, in slot order, then the onion skin; the
    // frame draws them from the last down, so the onion skin lies under every window
    // and slot 0 ends on top.
    std::array<PreviewLayer, kSlotCount + 2 * kMaxOnionDepth> layers;
    for (int slot = 0; slot < kSlotCount; ++slot) {
      const LibraryWindow* window = openWindowAt(slot);
      const ImageEntry* entry = window ? window->currentEntry() : nullptr;
      if (entry == nullptr) continue;
      layers[slot] = EntryLayer(window->document().palette(), entry);
    }
    std::array<PaletteBytes, 2 * kMaxOnionDepth> onionPalettes;
    std::size_t layerCount = kSlotCount;
    if (const LibraryWindow* window = openWindowAt(editSlotField_->Value());
        window != nullptr && onionBox_->isChecked() && !animating_) {
      const std::vector<OnionFrame> frames =
          OnionFrames(window->currentIndex(), window->document().count(), onionDepthField_->Value());
      // Listed bottom first; the frame draws the list from its end.
      for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame, ++layerCount) {
        PaletteBytes& palette = onionPalettes[layerCount - kSlotCount];
        palette = OnionPalette(window->document().palette(), frame->distance, backColor_);
        layers[layerCount] = EntryLayer(palette, window->document().entryAt(frame->index));
      }
    }
    try {
      DrawPreviewFrame(preview_->surface(), *scratch_, *previewDib_, settings,
                       std::span<const PreviewLayer>(layers.data(), layerCount));
    } catch (...) {
      framePending_ = true;  // the back buffer holds part of a frame
      throw;
    }
    preview_->present();
  }
  advanceAnimation();
}

// While animating, one step per period of 1000 div velocity milliseconds. Velocity 0
// has no period: the frame holds until it is raised. The timer sleeps when no frame
// waits and no step is due.
void MainWindow::advanceAnimation() {
  if (animating_) {
    const int period = AnimationInterval(velocityField_->Value());
    if (period > 0) {
      frameTimer_->setInterval(period);
      stepForward();
      frameTimer_->setEnabled(true);
      return;
    }
  }
  frameTimer_->setInterval(1);
  frameTimer_->setEnabled(framePending_);
}

void MainWindow::applyZoom() {
  zoom_ = zoomField_->Value();
  applyZoomSize();
  requestPreviewFrame();
}

// Each zoom step adds one preview size to the window; the panels keep theirs. A zoom
// outside 1..3 (typed, before the field corrects it) sizes the window by the same rule.
void MainWindow::applyZoomSize() {
  const auto size = [](int base, int step, int zoom) {
    const long long value = base + static_cast<long long>(step) * (static_cast<long long>(zoom) - 1);
    return static_cast<int>(std::clamp<long long>(value, 0, QWIDGETSIZE_MAX));
  };
  const int w = size(baseSize_.width(), baseDrawSize_.width(), zoom_);
  const int h = size(baseSize_.height(), baseDrawSize_.height(), zoom_);
  setFixedSize(w, h);
  layOutForSize(w, h);
}

void MainWindow::chooseBackColor() {
  const std::optional<QColor> chosen = Dialogs().PickColor(lastChosenColor_);
  if (!chosen) return;
  lastChosenColor_ = *chosen;
  QPalette colors = colorLabel_->palette();
  colors.setColor(QPalette::Window, *chosen);
  colorLabel_->setPalette(colors);
  backColor_ = chosen->rgb();
  requestPreviewFrame();
}

void MainWindow::toggleAnimation() {
  bool anyOpen = false;
  for (int slot = 0; slot < kSlotCount; ++slot) anyOpen = anyOpen || openWindowAt(slot) != nullptr;
  if (!anyOpen) throw std::runtime_error(tr("현재 열린 창이 없습니다.").toStdString());
  if (!animating_ && frameCountEdit_->text().isEmpty())
    throw std::runtime_error(tr("Frame Count를 입력하시요").toStdString());
  animating_ = !animating_;
  if (onionBox_->isChecked()) requestPreviewFrame();  // the onion skin shows only while still
  if (animating_) {
    animateButton_->setText(tr("&Stop"));
    // Only checked here: the list windows read the count when a grid cell is pressed.
    StrToInt(frameCountEdit_->text());
    frameTimer_->setEnabled(true);
  } else {
    animateButton_->setText(tr("&Start"));
  }
}

}  // namespace zil::ui
