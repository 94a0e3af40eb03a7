// The main window's preview: the display control's surfaces, one frame per tick of the
// frame timer, the zoom, the background colour and the animation.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <new>
#include <stdexcept>

#include "ui/display/frame_timer.h"
#include "ui/display/preview_widget.h"
#include "ui/int_text.h"
#include "ui/library_window.h"
#include "ui/main_window.h"
#include "ui/preview_frame.h"
#include "ui/preview_inputs.h"
#include "ui/spin_field.h"
#include "ui/user_dialogs.h"

namespace zil::ui {

void MainWindow::DXDrawInitialize() {
  try {
    ScratchSurface = std::make_unique<PixelSurface>();
  } catch (const std::bad_alloc&) {
    ScratchSurface.reset();
  }
  if (!ScratchSurface) throw std::runtime_error("DirectDrawSurface 생성에 실패했습니다.");
  ScratchSurface->SetSize(DXDraw->width(), DXDraw->height());
  lastFrame_->Forget();
}

void MainWindow::DXDrawFinalize() {
  ScratchSurface.reset();
  lastFrame_->Forget();
}

void MainWindow::DirectTimerTimer(int) {
  // A zoom outside 1..3 draws nothing and holds the animation until it is back.
  if (Zoom < 1 || Zoom > 3 || !DXDraw->CanDraw() || !ScratchSurface) return;
  const PreviewSettings settings{Zoom, BackColor, CkHideGrid->isChecked()};
  PixelSurface& back = DXDraw->Surface();

  // The current image of every open window, in slot order; the frame draws them from
  // the last slot down, so slot 0 ends on top.
  std::array<const ImageEntry*, kSlotCount> entries{};
  std::array<const PaletteBytes*, kSlotCount> palettes{};
  std::array<PreviewLayer, kSlotCount> layers;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    LibraryWindow* window = OpenWindowAt(slot);
    const ImageEntry* entry = window ? window->CurrentEntry() : nullptr;
    if (entry == nullptr) continue;
    entries[slot] = entry;
    palettes[slot] = &window->Library.Palette;
    layers[slot] = [window, entry](Dib& dib, int& px, int& py) {
      px = entry->PX;
      py = entry->PY;
      return BuildPreviewBitmap(window->Library, entry, dib);
    };
  }

  // The same inputs would draw the frame already on the back buffer and on screen.
  if (lastFrame_->Changed(settings, {back.Row(0), back.Width(), back.Height()}, entries, palettes)) {
    try {
      DrawPreviewFrame(back, *ScratchSurface, *PreviewDib, settings, layers);
    } catch (...) {
      lastFrame_->Forget();  // the back buffer holds part of a frame
      throw;
    }
    DXDraw->Flip();
  }
  AdvanceAnimation();
}

// While animating, one step per period of 1000 div velocity milliseconds. Velocity 0
// has no period: the frame holds (the preview keeps being drawn) until it is raised.
void MainWindow::AdvanceAnimation() {
  if (Animating) {
    const int period = AnimationInterval(SpinV->Value());
    if (period > 0) {
      DirectTimer->SetInterval(period);
      BtnNextClick();
      return;
    }
  }
  DirectTimer->SetInterval(1);
}

void MainWindow::SpinZoomChange() {
  Zoom = SpinZoom->Value();
  ApplyZoomSize();
}

// Each zoom step adds one preview size to the window; the panels keep theirs. A zoom
// outside 1..3 (typed, before the field corrects it) sizes the window by the same rule.
void MainWindow::ApplyZoomSize() {
  const auto size = [](int base, int step, int zoom) {
    const long long value = base + static_cast<long long>(step) * (static_cast<long long>(zoom) - 1);
    return static_cast<int>(std::clamp<long long>(value, 0, QWIDGETSIZE_MAX));
  };
  const int w = size(BaseWidth, BaseDrawWidth, Zoom);
  const int h = size(BaseHeight, BaseDrawHeight, Zoom);
  setFixedSize(w, h);
  LayOutForSize(w, h);
  lastFrame_->Forget();  // a new back buffer starts black
}

void MainWindow::LblColorDblClick() {
  const std::optional<QColor> chosen = Dialogs().PickColor(lastChosenColor_);
  if (!chosen) return;
  lastChosenColor_ = *chosen;
  QPalette colors = LblColor->palette();
  colors.setColor(QPalette::Window, *chosen);
  LblColor->setPalette(colors);
  const QColor rgb = chosen->toRgb();
  BackColor = (static_cast<std::uint32_t>(rgb.blue()) << 16) | (static_cast<std::uint32_t>(rgb.green()) << 8) |
              static_cast<std::uint32_t>(rgb.red());
}

void MainWindow::BtnAniStartClick() {
  bool anyOpen = false;
  for (int slot = 0; slot < kSlotCount; ++slot) anyOpen = anyOpen || OpenWindowAt(slot) != nullptr;
  if (!anyOpen) throw std::runtime_error("현재 열린 창이 없습니다.");
  if (!Animating && EdtFrmCount->text().isEmpty()) throw std::runtime_error("Frame Count를 입력하시요");
  Animating = !Animating;
  if (Animating) {
    BtnAniStart->setText(QStringLiteral("&Stop"));
    // Only checked here: the list windows read the count when a grid cell is pressed.
    StrToInt(EdtFrmCount->text());
  } else {
    BtnAniStart->setText(QStringLiteral("&Start"));
  }
}

}  // namespace zil::ui
