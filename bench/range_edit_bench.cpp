// A user's range edits in a large document, through its history as the windows make
// them: cut a run from the front, paste it at the end, delete it, undo, redo. Each step
// moves entries and references; pixel_bytes_copied must stay 0.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "support/library_builders.h"
#include "ui/document/commands/insert_images_command.h"
#include "ui/document/commands/remove_images_command.h"
#include "ui/document/image_clipboard.h"
#include "ui/document/library_document.h"

namespace {

constexpr int kImages = 100000;
constexpr int kRange = 10000;

using Clock = std::chrono::steady_clock;

struct StepTimes {
  const char* name;
  double total = 0, longest = 0;
};

void BM_RangeEdits(benchmark::State& state) {
  zil::ui::LibraryDocument document;
  {
    std::vector<zil::ImageEntry> entries;
    entries.reserve(kImages);
    for (int i = 0; i < kImages; ++i) entries.push_back(zil::test_support::MakeEntry(64, 64, i % 100, -44, i));
    document.appendEntries(std::move(entries));
  }
  zil::ui::ImageClipboard clipboard;
  using zil::ui::InsertImagesCommand;
  using zil::ui::RemoveImagesCommand;
  const std::function<void()> steps[] = {
      [&] {  // cut: the run goes to the clipboard and out of the document
        std::vector<zil::ImageEntry> copies(document.library().Entries().begin(),
                                            document.library().Entries().begin() + kRange);
        clipboard.set(std::move(copies));
        document.edit(std::make_unique<RemoveImagesCommand>(document, 0, kRange, "Cut"));
      },
      [&] {
        document.edit(std::make_unique<InsertImagesCommand>(document, document.count(), clipboard.entries(), "Paste"));
      },
      [&] {
        document.edit(std::make_unique<RemoveImagesCommand>(document, document.count() - kRange, kRange, "Delete"));
      },
      [&] { document.undo(); },
      [&] { document.redo(); },
  };
  StepTimes times[] = {{"cut_ms"}, {"paste_ms"}, {"delete_ms"}, {"undo_ms"}, {"redo_ms"}};
  const std::uint64_t allocated = zil::PixelBytesAllocated();
  for (auto _ : state) {
    for (int s = 0; s < 5; ++s) {
      const Clock::time_point start = Clock::now();
      steps[s]();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      times[s].total += ms;
      times[s].longest = std::max(times[s].longest, ms);
    }
    // Back to the library as it was, for the next round.
    state.PauseTiming();
    document.undo();
    document.undo();
    document.undo();
    document.history().clear();
    state.ResumeTiming();
  }
  state.counters["pixel_bytes_copied"] = static_cast<double>(zil::PixelBytesAllocated() - allocated);
  for (const StepTimes& t : times) {
    state.counters[t.name] = t.total / static_cast<double>(state.iterations());
    state.counters[std::string(t.name) + "_max"] = t.longest;
  }
  if (document.count() != kImages) state.SkipWithError("the edits did not come back to the start");
}
BENCHMARK(BM_RangeEdits)->Unit(benchmark::kMillisecond);

}  // namespace
