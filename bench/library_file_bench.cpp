// Loading and saving a large library against reading and writing the same bytes as one block.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/library_file.h"
#include "support/library_builders.h"

namespace {

constexpr int kImages = 20000;
constexpr int kWidth = 64;
constexpr int kHeight = 96;
const std::string kFolder = "/tmp/zil-bench-library";
const std::string kLibraryPath = kFolder + "/bench.zil";

std::size_t FileSize(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

// The library every benchmark here uses, written once and kept in /tmp between runs.
const zil::ImageLibrary& BenchLibrary() {
  static const zil::ImageLibrary library = [] {
    zil::ImageLibrary doc;
    for (std::size_t i = 0; i < zil::kPaletteBytes; ++i) doc.Palette[i] = static_cast<std::uint8_t>(i);
    doc.Reserve(kImages);
    for (int i = 0; i < kImages; ++i) doc.Append(zil::test_support::MakeEntry(kWidth, kHeight, i % 100, -44, i));
    const std::size_t expected = zil::kFirstImageOffset + static_cast<std::size_t>(kImages) * (8 + kWidth * kHeight);
    if (FileSize(kLibraryPath) != expected) {
      ::mkdir(kFolder.c_str(), 0755);
      try {
        zil::SaveLibrary(kLibraryPath, doc);
      } catch (const zil::Error& error) {
        std::fprintf(stderr, "cannot prepare the benchmark library: %s\n", error.what());
        std::abort();
      }
    }
    return doc;
  }();
  return library;
}

std::size_t HeapInUse() {
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
}

void BM_LoadLibrary(benchmark::State& state) {
  BenchLibrary();
  const std::size_t fileSize = FileSize(kLibraryPath);
  double perPixelByte = 0;
  double perImage = 0;
  for (auto _ : state) {
    auto doc = std::make_unique<zil::ImageLibrary>();
    const std::size_t before = HeapInUse();
    try {
      zil::LoadLibrary(kLibraryPath, *doc, nullptr);
    } catch (const zil::Error& error) {
      state.SkipWithError(error.what());
      break;
    }
    const std::size_t held = HeapInUse() - before;
    const std::size_t pixels = doc->PixelBytesHeld();
    perPixelByte = static_cast<double>(held) / static_cast<double>(pixels);
    perImage = (static_cast<double>(held) - static_cast<double>(pixels)) / doc->Count();
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileSize));
  state.counters["bytes_per_pixel_byte"] = perPixelByte;
  state.counters["overhead_per_image"] = perImage;
}
BENCHMARK(BM_LoadLibrary)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_ReadBaseline(benchmark::State& state) {
  BenchLibrary();
  const std::size_t fileSize = FileSize(kLibraryPath);
  for (auto _ : state) {
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[fileSize]);
    const int fd = ::open(kLibraryPath.c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t done = 0;
    while (fd >= 0 && done < fileSize) {
      const ssize_t got = ::read(fd, buffer.get() + done, fileSize - done);
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    if (fd >= 0) ::close(fd);
    if (done != fileSize) {
      state.SkipWithError("short read");
      break;
    }
    benchmark::DoNotOptimize(buffer.get());
    state.PauseTiming();
    buffer.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileSize));
}
BENCHMARK(BM_ReadBaseline)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

std::size_t SavedBytes(const zil::ImageLibrary& doc) {
  return zil::kFirstImageOffset + static_cast<std::size_t>(doc.Count()) * (8 + kWidth * kHeight) +
         zil::kIndexHeaderBytes + 4 * static_cast<std::size_t>(doc.Count());
}

void BM_SaveLibrary(benchmark::State& state) {
  const zil::ImageLibrary& doc = BenchLibrary();
  const std::string path = kFolder + "/save.zil";
  for (auto _ : state) {
    try {
      zil::SaveLibrary(path, doc);
    } catch (const zil::Error& error) {
      state.SkipWithError(error.what());
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * SavedBytes(doc)));
  ::unlink(path.c_str());
  ::unlink((kFolder + "/save.ZIX").c_str());
}
BENCHMARK(BM_SaveLibrary)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_WriteBaseline(benchmark::State& state) {
  const std::size_t size = SavedBytes(BenchLibrary());
  std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[size]);
  for (std::size_t i = 0; i < size; ++i) block[i] = static_cast<std::uint8_t>(i);
  const std::string temp = kFolder + "/baseline.tmp";
  const std::string target = kFolder + "/baseline.bin";
  for (auto _ : state) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::size_t done = 0;
    while (fd >= 0 && done < size) {
      const ssize_t put = ::write(fd, block.get() + done, size - done);
      if (put <= 0) break;
      done += static_cast<std::size_t>(put);
    }
    const bool ok = fd >= 0 && done == size && ::fsync(fd) == 0 && ::close(fd) == 0 &&
                    std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
      state.SkipWithError("baseline write failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  ::unlink(target.c_str());
}
BENCHMARK(BM_WriteBaseline)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
