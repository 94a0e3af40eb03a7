// The sprite tools for runs of images: offsets of a whole range, trimming of transparent
// borders and flipping, each as the command and as its undo (writing the old offsets back,
// exchanging the old entries back in).
#include <benchmark/benchmark.h>

#include <random>
#include <utility>
#include <vector>

#include "core/edits/range_flip.h"
#include "core/edits/range_offsets.h"
#include "core/edits/range_trim.h"
#include "support/library_builders.h"

namespace {

constexpr int kOffsetImages = 100000;
constexpr int kTrimImages = 10000;
constexpr int kSide = 64;

zil::ImageLibrary ManyImages() {
  zil::ImageLibrary doc;
  doc.Reserve(kOffsetImages);
  for (int i = 0; i < kOffsetImages; ++i) doc.Append(zil::test_support::SolidEntry(4 + i % 9, 4, 1, i % 100, -44));
  return doc;
}

// 64 x 64 sprites drawn in a box with random borders of 0 to 20 pixels on each side.
zil::ImageLibrary BorderedSprites() {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> border(0, 20);
  zil::ImageLibrary doc;
  doc.Reserve(kTrimImages);
  const std::size_t stride = static_cast<std::size_t>(zil::RowStride(kSide));
  for (int i = 0; i < kTrimImages; ++i) {
    zil::ImageEntry entry = zil::test_support::SolidEntry(kSide, kSide, 0, -32, -64);
    zil::PixelBuilder pixels(entry.PixelSize(), 0);
    const int left = border(random), right = kSide - 1 - border(random);
    const int bottom = border(random), top = kSide - 1 - border(random);
    for (int y = bottom; y <= top; ++y) {
      for (int x = left; x <= right; ++x)
        pixels[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)] = 7;
    }
    entry.Pixels = std::move(pixels).Freeze();
    doc.Append(std::move(entry));
  }
  return doc;
}

// Shifting every image: computing the checked offsets and writing them.
void BM_OffsetsRange(benchmark::State& state) {
  zil::ImageLibrary doc = ManyImages();
  const zil::ImageRange all = zil::ImageRange::All(doc);
  int step = 1;
  for (auto _ : state) {
    const zil::OffsetPairs shifted = zil::ShiftedOffsets(doc, all, step, -step);
    zil::ApplyOffsets(doc, all.First, shifted);
    step = -step;  // back and forth, so that the offsets never leave their range
  }
  state.SetItemsProcessed(state.iterations() * kOffsetImages);
}
BENCHMARK(BM_OffsetsRange)->Unit(benchmark::kMillisecond);

// The undo of an offsets command: the pairs it overwrote written back.
void BM_OffsetsRangeUndo(benchmark::State& state) {
  zil::ImageLibrary doc = ManyImages();
  const zil::ImageRange all = zil::ImageRange::All(doc);
  const zil::OffsetPairs pairs[] = {zil::OffsetsOf(doc, all), zil::AnchoredOffsets(doc, all, zil::Anchor::Centre)};
  int at = 0;
  for (auto _ : state) {
    zil::ApplyOffsets(doc, all.First, pairs[at]);
    at = 1 - at;
  }
  state.SetItemsProcessed(state.iterations() * kOffsetImages);
}
BENCHMARK(BM_OffsetsRangeUndo)->Unit(benchmark::kMillisecond);

// Trimming every sprite: finding the boxes (reading all 40 MB), making the new entries and
// putting them in. The library is put back outside the timing.
void BM_TrimRange(benchmark::State& state) {
  zil::ImageLibrary doc = BorderedSprites();
  const zil::ImageRange all = zil::ImageRange::All(doc);
  std::int64_t saved = 0;
  for (auto _ : state) {
    zil::TrimResult trim = zil::TrimmedEntries(doc, all);
    zil::ExchangeEntries(doc, trim.Changed);
    state.PauseTiming();
    saved = trim.BytesSaved;
    zil::ExchangeEntries(doc, trim.Changed);
    trim = {};
    state.ResumeTiming();
  }
  state.counters["bytes_saved"] = static_cast<double>(saved);
  state.SetBytesProcessed(state.iterations() * kTrimImages * kSide * kSide);
}
BENCHMARK(BM_TrimRange)->Unit(benchmark::kMillisecond);

// The undo and redo of a trim: the old and new entries exchanged, sharing their pixels.
void BM_TrimRangeUndo(benchmark::State& state) {
  zil::ImageLibrary doc = BorderedSprites();
  zil::TrimResult trim = zil::TrimmedEntries(doc, zil::ImageRange::All(doc));
  for (auto _ : state) zil::ExchangeEntries(doc, trim.Changed);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(trim.Changed.size()));
}
BENCHMARK(BM_TrimRangeUndo)->Unit(benchmark::kMillisecond);

// Flipping every sprite horizontally: the mirrored entries made (new pixels, reading all
// 40 MB) and put in. The library is put back outside the timing.
void BM_FlipRange(benchmark::State& state) {
  zil::ImageLibrary doc = BorderedSprites();
  const zil::ImageRange all = zil::ImageRange::All(doc);
  for (auto _ : state) {
    std::vector<zil::PlacedEntry> flipped = zil::FlippedEntries(doc, all, zil::FlipAxis::Horizontal);
    zil::ExchangeEntries(doc, flipped);
    state.PauseTiming();
    zil::ExchangeEntries(doc, flipped);
    flipped = {};
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * kTrimImages * kSide * kSide);
}
BENCHMARK(BM_FlipRange)->Unit(benchmark::kMillisecond);

// The undo and redo of a flip: the old and new entries exchanged, sharing their pixels.
void BM_FlipRangeUndo(benchmark::State& state) {
  zil::ImageLibrary doc = BorderedSprites();
  std::vector<zil::PlacedEntry> flipped = zil::FlippedEntries(doc, zil::ImageRange::All(doc), zil::FlipAxis::Vertical);
  for (auto _ : state) zil::ExchangeEntries(doc, flipped);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(flipped.size()));
}
BENCHMARK(BM_FlipRangeUndo)->Unit(benchmark::kMillisecond);

}  // namespace
