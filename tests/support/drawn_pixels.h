#pragma once
// What an image draws, as the edits that move or mirror pixels must keep it: every pixel
// at its place from the origin (offsets plus column, offsets plus row counted from the
// top; rows are stored bottom-up). The bytes that pad a row to its stride are no part of it.
#include <map>
#include <utility>

#include "core/document/image_entry.h"

namespace zil::test_support {

using Drawing = std::map<std::pair<int, int>, int>;

// With `transparentToo` false, pixels of index 0 are left out, as drawing leaves them.
inline Drawing Drawn(const ImageEntry& entry, bool transparentToo = false) {
  Drawing drawn;
  const int stride = RowStride(entry.Width);
  for (int y = 0; y < entry.Height; ++y) {
    for (int x = 0; x < entry.Width; ++x) {
      const int index = entry.Pixels[static_cast<std::size_t>((entry.Height - 1 - y) * stride + x)];
      if (index != 0 || transparentToo) drawn[{entry.PX + x, entry.PY + y}] = index;
    }
  }
  return drawn;
}

}  // namespace zil::test_support
