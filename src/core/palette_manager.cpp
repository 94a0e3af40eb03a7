#include "core/palette_manager.h"

#include <algorithm>
#include <cstring>

#include "core/draw_target.h"

namespace zil {

TPaletteManager& TPaletteManager::Instance() {
  // Never destroyed: pictures held in static objects may still give their
  // tables back while the program ends.
  static TPaletteManager* const manager = new TPaletteManager();
  return *manager;
}

std::int32_t TPaletteManager::Checksum(const ColorTable& colors, std::int32_t count) {
  std::int32_t sum = count;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::size_t at = static_cast<std::size_t>(i) * 4;
    sum += colors[at] + colors[at + 1] + colors[at + 2];
  }
  return sum;
}

TPaletteManager::Handle TPaletteManager::AcquirePalette(const ColorTable& colors, std::int32_t count) {
  count = std::clamp(count, 0, 256);
  const std::int32_t checksum = Checksum(colors, count);
  const std::size_t bytes = static_cast<std::size_t>(count) * 4;

  std::lock_guard<std::recursive_mutex> lock(mutex_);
  for (const TPaletteItem& item : items_) {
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
    TPaletteManager::Instance().Forget(gone);
    delete gone;
  });
  TPaletteItem item;
  item.Checksum = checksum;
  item.Handle = handle;
  item.Table = table;
  std::memcpy(item.Colors.data(), colors.data(), bytes);
  item.Count = count;
  items_.push_back(item);
  return handle;
}

void TPaletteManager::ReleasePalette(Handle& handle) {
  // Outside the lock: dropping the last use calls Forget.
  handle.reset();
}

void TPaletteManager::Forget(const DeviceColorTable* table) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  auto found = std::find_if(items_.begin(), items_.end(),
                            [table](const TPaletteItem& item) { return item.Table == table; });
  if (found != items_.end()) items_.erase(found);
}

std::size_t TPaletteManager::ItemCount() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return items_.size();
}

}  // namespace zil
