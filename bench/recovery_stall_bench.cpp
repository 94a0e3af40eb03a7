// A recovery write of a 200 MB library (50,000 images of 64 x 64) while the window's
// thread runs a 1 ms timer: the longest gap between its ticks is what the write costs
// the window's thread. It should be the snapshot's copy of the image list and nothing
// of the write itself, which runs on the worker.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <vector>

#include "filled_library.h"
#include "qt_application.h"
#include "ui/document/library_document.h"
#include "ui/recovery/recovery_manager.h"

namespace {

constexpr int kImages = 50000;
constexpr int kSide = 64;

zil::ImageLibrary LargeLibrary() { return zil::bench::FilledLibrary(kImages, kSide); }

void BM_RecoveryWriteStall(benchmark::State& state) {
  zil::bench::EnsureApplication();
  QTemporaryDir folder;
  zil::ui::RecoveryManager manager((folder.path() + QStringLiteral("/recovery")).toStdString(),
                                   zil::ui::RecoveryTiming{0});
  zil::ui::LibraryDocument document;
  manager.watch(&document, [] { return QStringLiteral("bench"); });
  document.restore(LargeLibrary(), QString());
  manager.waitForWrites();

  double longestStallMs = 0, copyMs = 0;
  int edit = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    qint64 lastTick = 0, longestGapNs = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
      const qint64 now = clock.nsecsElapsed();
      longestGapNs = std::max(longestGapNs, now - lastTick);
      lastTick = now;
    });
    QEventLoop loop;
    QObject::connect(&manager, &zil::ui::RecoveryManager::written, &loop, &QEventLoop::quit);
    ticks.start(1);
    clock.start();
    document.setOffsets(0, ++edit, 0);  // the write follows on the next turn of the loop
    loop.exec();
    ticks.stop();
    longestStallMs = std::max(longestStallMs, static_cast<double>(longestGapNs) / 1e6);
  }
  // The copy of the image list alone, as the snapshot makes it.
  QElapsedTimer copyClock;
  copyClock.start();
  const zil::ImageLibrary copy = document.library();
  copyMs = static_cast<double>(copyClock.nsecsElapsed()) / 1e6;
  benchmark::DoNotOptimize(copy.Count());

  state.counters["longest_ui_gap_ms"] = longestStallMs;
  state.counters["snapshot_copy_ms"] = copyMs;
  state.counters["library_MB"] = static_cast<double>(kImages) * kSide * kSide / 1e6;
}

}  // namespace

BENCHMARK(BM_RecoveryWriteStall)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
