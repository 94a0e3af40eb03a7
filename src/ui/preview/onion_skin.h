#pragma once
// The onion skin: the frames around the edited one, drawn faintly under the preview's
// layers, so that an artist aligning frame n sees n-1 and n+1 where they lie. Earlier
// frames are tinted red and later ones blue, and each fades further into the
// background the farther it is from the current frame.
#include <QColor>
#include <vector>

#include "core/document/image_entry.h"

namespace zil::ui {

constexpr int kMaxOnionDepth = 3;
constexpr QRgb kOnionEarlierTint = 0xFFFF0000;
constexpr QRgb kOnionLaterTint = 0xFF0000FF;

struct OnionFrame {
  int index = 0;     // in the image list
  int distance = 0;  // from the current frame: negative before it, positive after
  bool operator==(const OnionFrame&) const = default;
};

// The frames up to `depth` (cut to 1..3) before and after `current` that a list of
// `count` images has, without wrapping, in drawing order: the farthest first, so that
// nearer frames lie on top of farther ones; at each distance the earlier frame first.
std::vector<OnionFrame> OnionFrames(int current, int count, int depth);

// `palette` as the onion frame `distance` away shows it: every colour halfway to the
// tint of its side, then a quarter of the way on towards `background` for each frame
// of distance (at most three). Black stays black, so the frame's transparent pixels
// stay transparent; every other colour keeps at least an eighth of the tint's full
// channel, so none turns black and vanishes.
PaletteBytes OnionPalette(const PaletteBytes& palette, int distance, QRgb background);

}  // namespace zil::ui
