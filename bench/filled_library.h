#pragma once
// The large library the recovery benchmarks edit: `images` images of `side` x `side`, each
// filled with its own index (mod 256), 64 x 64 images making 4 KiB each.
#include <cstring>
#include <vector>

#include "core/document/image_library.h"
#include "core/document/pixel_builder.h"

namespace zil::bench {

inline ImageLibrary FilledLibrary(int images, int side) {
  ImageLibrary library;
  std::vector<ImageEntry> entries(static_cast<std::size_t>(images));
  for (int i = 0; i < images; ++i) {
    ImageEntry& entry = entries[static_cast<std::size_t>(i)];
    entry.Width = static_cast<std::int16_t>(side);
    entry.Height = static_cast<std::int16_t>(side);
    PixelBuilder pixels(entry.PixelSize());
    std::memset(pixels.data(), i & 0xFF, pixels.size());
    entry.Pixels = std::move(pixels).Freeze();
  }
  library.InsertRange(0, std::move(entries));
  return library;
}

}  // namespace zil::bench
