#pragma once
// The frame rule of an animation that plays several runs of images together, one layer a
// run: frame n shows, in each run, the image ImageAtFrame gives. A run shorter than the
// animation starts over, or played ping-pong turns back at its ends, so every run keeps
// its own pace; the animation is as long as its longest cycle. The preview's stepping,
// the layered GIF export and `zil gif` all follow this rule.
#include <span>

#include "core/edits/image_range.h"

namespace zil {

// Frames until `run` shows its first image again: each image once, or played ping-pong
// there and back without either end twice in a row (first, ..., last, ..., first + 1).
// 0 for an empty run.
int CycleLength(ImageRange run, bool pingPong);

// Frames of the runs played together: the longest cycle among them (0 for none).
int LayeredCycleLength(std::span<const ImageRange> runs, bool pingPong);

// The image `run` shows in frame `frame` (any frame, negative ones counting back from
// frame 0): the run's own frame within its cycle. An empty run gives its First.
int ImageAtFrame(ImageRange run, long long frame, bool pingPong);

}  // namespace zil
