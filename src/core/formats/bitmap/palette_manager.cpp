#include "core/formats/bitmap/palette_manager.h"

#include <algorithm>
#include <cstring>

#include "core/formats/bitmap/draw_target.h"

namespace zil {

PaletteManager& PaletteManager::Instance() {
  // Never destroyed: pictures held in static objects may still give their
  // tables back while the program ends.
  static PaletteManager* const manager = new PaletteManager();
  return *manager;
}

std::int32_t PaletteManager::Checksum(const ColorTable& colors, std::int32_t count) {
  std::int32_t sum = count;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::size_t at = static_cast<std::size_t>(i) * 4;
    sum += colors[at] + colors[at + 1] + colors[at + 2];
  }
  return sum;
}

PaletteManager::Handle PaletteManager::AcquirePalette(const ColorTable& colors, std::int32_t count) {
  count = std::clamp(count, 0, 256);
  const std::int32_t checksum = Checksum(colors, count);
  const std::size_t bytes = static_cast<std::size_t>(count) * 4;

  std::lock_guard<std::recursive_mutex> lock(mutex_);
  for (const PaletteItem& item : items_) {
    if (item.Checksum != checksum || item.Count != count) continue;
    if (std::memcmp(item.Colors.data(), colors.data(), bytes) != 0) continue;
    if (Handle shared = item.Handle.lock()) return shared;
    // Its last use is going away right now (another thread); make a new one.
  }

  auto* table = new DeviceColorTable{};
  for (std::int32_t i = 0; i < count; ++i) {
    const std::size_t at = static_cast<std::size_t>(i) * 4;
    (*table)[static_cast<std::size_t>(i)] = DeviceColor(colors[at + 2], colors[at + 1], colors[at]);
  }
  // The deleter runs with the last use and removes the item with it.
  Handle handle(table, [](const DeviceColorTable* gone) {
    PaletteManager::Instance().Forget(gone);
    delete gone;
  });
  PaletteItem item;
  item.Checksum = checksum;
  item.Handle = handle;
  item.Table = table;
  std::memcpy(item.Colors.data(), colors.data(), bytes);
  item.Count = count;
  items_.push_back(item);
  return handle;
}

void PaletteManager::ReleasePalette(Handle& handle) {
  // Outside the lock: dropping the last use calls Forget.
  handle.reset();
}

void PaletteManager::Forget(const DeviceColorTable* table) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  auto found =
      std::find_if(items_.begin(), items_.end(), [table](const PaletteItem& item) { return item.Table == table; });
  if (found != items_.end()) items_.erase(found);
}

std::size_t PaletteManager::ItemCount() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return items_.size();
}

}  // namespace zil
