#pragma once
// LayeredGifExport: Ctrl+G, the frame ranges of the shown windows played together as the
// preview plays them, written as one animated GIF. Frame n shows each range's image at
// frame n (ImageAtFrame's rule), drawn as the preview draws it without guide lines, slot 0
// on top, on the united canvas of every range, transparent where no layer draws.
#include <QCoreApplication>
#include <QString>
#include <vector>

#include "core/animation/animation_canvas.h"
#include "ui/main_window/slot_model.h"

namespace zil::ui {

class LibraryWindow;

class LayeredGifExport {
  Q_DECLARE_TR_FUNCTIONS(LayeredGifExport)

 public:
  // The layers in slot order (slot 0 on top), each range within its library; the frame
  // rate follows `velocity` as the preview's animation does.
  LayeredGifExport(std::vector<AnimationLayer> layers, bool pingPong, int velocity);
  // The frame ranges of the open, shown windows of `slotModel`, each cut to its images.
  // Throws when no window is open and shown.
  static LayeredGifExport ofShownWindows(const SlotModel<LibraryWindow>& slotModel, bool pingPong, int velocity);

  // Asks for the file and writes it. Throws, asking nothing, when the layers hold no
  // image with pixels or lie too far apart for one animation.
  void run() const;
  // Writes the animation to `path`, checked as run checks.
  void write(const QString& path) const;

 private:
  AnimationCanvas checkedCanvas() const;

  std::vector<AnimationLayer> layers_;
  bool pingPong_;
  int velocity_;
};

}  // namespace zil::ui
