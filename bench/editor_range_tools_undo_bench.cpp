// Undo of the range tools as the windows make them, through the document's history:
// the offsets of 100,000 images shifted, and 10,000 sprites of 64 x 64 trimmed. Only
// the undo is timed; the redo between two undos puts the step back.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "core/edits/range_offsets.h"
#include "core/edits/range_trim.h"
#include "support/library_builders.h"
#include "ui/document/commands/exchange_entries_command.h"
#include "ui/document/commands/range_offsets_command.h"
#include "ui/document/library_document.h"

namespace {

using Clock = std::chrono::steady_clock;

// Times each undo alone; the redo that follows it is left out.
void TimeUndo(benchmark::State& state, zil::ui::LibraryDocument& document) {
  for (auto _ : state) {
    const auto start = Clock::now();
    document.undo();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    document.redo();
  }
}

void BM_OffsetsRangeUndoInEditor(benchmark::State& state) {
  constexpr int kImages = 100000;
  zil::ui::LibraryDocument document;
  std::vector<zil::ImageEntry> entries;
  entries.reserve(kImages);
  for (int i = 0; i < kImages; ++i) entries.push_back(zil::test_support::MakeEntry(4, 4, i % 100, -i % 100, i));
  document.appendEntries(std::move(entries));
  const zil::ImageRange all = zil::ImageRange::All(document.library());
  document.edit(std::make_unique<zil::ui::RangeOffsetsCommand>(
      document, 0, zil::ShiftedOffsets(document.library(), all, 3, -5), "Shift"));
  TimeUndo(state, document);
}
BENCHMARK(BM_OffsetsRangeUndoInEditor)->UseManualTime()->Unit(benchmark::kMillisecond);

// A 64 x 64 sprite whose drawn box has random borders on every side.
zil::ImageEntry BorderedSprite(std::mt19937& random) {
  std::uniform_int_distribution<int> border(0, 20);
  std::vector<std::vector<std::uint8_t>> rows(64, std::vector<std::uint8_t>(64, 0));
  const int top = border(random), bottom = 63 - border(random), left = border(random), right = 63 - border(random);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) rows[y][x] = static_cast<std::uint8_t>(1 + (x + y) % 200);
  }
  return zil::test_support::EntryFromRows(rows, -32, -64);
}

void BM_TrimRangeUndoInEditor(benchmark::State& state) {
  constexpr int kImages = 10000;
  zil::ui::LibraryDocument document;
  std::mt19937 random(11);
  std::vector<zil::ImageEntry> entries;
  entries.reserve(kImages);
  for (int i = 0; i < kImages; ++i) entries.push_back(BorderedSprite(random));
  document.appendEntries(std::move(entries));
  zil::TrimResult trim = zil::TrimmedEntries(document.library(), zil::ImageRange::All(document.library()));
  state.counters["trimmed"] = static_cast<double>(trim.Changed.size());
  const int changed = static_cast<int>(trim.Changed.size());
  document.edit(std::make_unique<zil::ui::ExchangeEntriesCommand>(document, std::move(trim.Changed), std::nullopt,
                                                                  zil::ui::ExchangeEntriesCommand::trimText(changed)));
  TimeUndo(state, document);
}
BENCHMARK(BM_TrimRangeUndoInEditor)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
