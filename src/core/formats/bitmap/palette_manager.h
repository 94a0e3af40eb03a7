#pragma once
// Process-wide sharing of drawing colour tables: every picture with an equal
// palette draws through the same DeviceColorTable, so a grid that paints a
// thousand cells with one library palette converts that palette once.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/formats/bitmap/dib_image.h"

namespace zil {

class PaletteManager {
 public:
  using Handle = std::shared_ptr<const DeviceColorTable>;

  static PaletteManager& Instance();

  // The shared table for the first `count` entries (0..256) of `colors`; entries
  // from `count` on are 0. Equal palettes (same checksum, count and first
  // count * 4 bytes) get the same table.
  Handle AcquirePalette(const ColorTable& colors, std::int32_t count);
  // Gives one use back and clears `handle`; the table and its item go with the last use.
  void ReleasePalette(Handle& handle);

  // Palettes currently in use (one item per distinct palette).
  std::size_t ItemCount();

  // Sum of `count` and the blue, green and red bytes of the first `count` entries.
  static std::int32_t Checksum(const ColorTable& colors, std::int32_t count);

 private:
  struct PaletteItem {
    std::int32_t Checksum = 0;
    std::weak_ptr<const DeviceColorTable> Handle;
    const DeviceColorTable* Table = nullptr;  // identifies the item when its last use goes
    ColorTable Colors{};
    std::int32_t Count = 0;
  };

  PaletteManager() = default;
  void Forget(const DeviceColorTable* table);

  std::recursive_mutex mutex_;  // recursive: a failed acquire may drop its own new table
  std::vector<PaletteItem> items_;
};

}  // namespace zil
