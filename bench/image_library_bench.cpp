// Editing runs of a large document: deleting, pasting, undoing them and taking a snapshot
// move entries and references, never pixels (pixel_bytes_copied must stay 0).
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "core/document/image_library.h"
#include "support/library_builders.h"

namespace {

constexpr int kImages = 100000;

zil::ImageLibrary LargeLibrary() {
  zil::ImageLibrary doc;
  doc.Reserve(kImages);
  for (int i = 0; i < kImages; ++i) doc.Append(zil::test_support::MakeEntry(32, 32, i % 100, -44, i));
  return doc;
}

// Cuts half of the document out of its middle and puts it back, as a delete and its undo.
void BM_RemoveAndInsertRange(benchmark::State& state) {
  zil::ImageLibrary doc = LargeLibrary();
  const int first = kImages / 4;
  const std::uint64_t allocated = zil::PixelBytesAllocated();
  for (auto _ : state) {
    std::vector<zil::ImageEntry> removed = doc.RemoveRange(first, kImages / 2);
    doc.InsertRange(first, std::move(removed));
  }
  state.counters["pixel_bytes_copied"] = static_cast<double>(zil::PixelBytesAllocated() - allocated);
  state.SetItemsProcessed(state.iterations() * kImages / 2);
}
BENCHMARK(BM_RemoveAndInsertRange)->Unit(benchmark::kMillisecond);

// Pastes a copy buffer of a thousand images into the middle, then deletes them again.
void BM_PasteRange(benchmark::State& state) {
  zil::ImageLibrary doc = LargeLibrary();
  const std::vector<zil::ImageEntry> buffer(doc.Entries().begin(), doc.Entries().begin() + 1000);
  const std::uint64_t allocated = zil::PixelBytesAllocated();
  for (auto _ : state) {
    doc.InsertRange(kImages / 2, buffer);
    doc.RemoveRange(kImages / 2, static_cast<int>(buffer.size()));
  }
  state.counters["pixel_bytes_copied"] = static_cast<double>(zil::PixelBytesAllocated() - allocated);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(buffer.size()));
}
BENCHMARK(BM_PasteRange)->Unit(benchmark::kMicrosecond);

// A copy of the whole document, as a background save of it would take.
void BM_SnapshotLibrary(benchmark::State& state) {
  const zil::ImageLibrary doc = LargeLibrary();
  const std::uint64_t allocated = zil::PixelBytesAllocated();
  for (auto _ : state) {
    zil::ImageLibrary snapshot = doc;
    benchmark::DoNotOptimize(snapshot);
  }
  state.counters["pixel_bytes_copied"] = static_cast<double>(zil::PixelBytesAllocated() - allocated);
  state.SetItemsProcessed(state.iterations() * kImages);
}
BENCHMARK(BM_SnapshotLibrary)->Unit(benchmark::kMillisecond);

}  // namespace
