// What recovery writes after one small edit of a 200 MB library (50,000 images of 64 x 64):
// once the first snapshot is on disk, an offset change or a delete adds only the entry list.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/recovery/recovery_store.h"
#include "filled_library.h"

namespace {

constexpr int kImages = 50000;
constexpr int kSide = 64;

zil::ImageLibrary LargeLibrary() { return zil::bench::FilledLibrary(kImages, kSide); }

// state.range(0): 0 an offset change, 1 a delete.
void BM_RecoveryWriteAfterOneEdit(benchmark::State& state) {
  const std::string folder = "/tmp/zil-bench-recovery";
  std::filesystem::remove_all(folder);
  zil::RecoveryStore store(folder);
  zil::RecoverySnapshot snapshot;
  snapshot.Info.Caption = "bench";
  snapshot.Library = LargeLibrary();
  const std::uint64_t first = store.Write("bench", snapshot);
  std::uint64_t largest = 0;
  int edit = 0;
  for (auto _ : state) {
    if (state.range(0) == 0) {
      ++edit;
      snapshot.Library.At(edit % kImages).PX = static_cast<std::int16_t>(edit);
    } else {
      snapshot.Library.RemoveRange(0, 1);
    }
    largest = std::max(largest, store.Write("bench", snapshot));
  }
  store.Remove("bench");
  state.counters["library_MB"] = static_cast<double>(kImages) * kSide * kSide / 1e6;
  state.counters["first_write_MB"] = static_cast<double>(first) / 1e6;
  state.counters["largest_later_write_MB"] = static_cast<double>(largest) / 1e6;
}
BENCHMARK(BM_RecoveryWriteAfterOneEdit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
