// Loading and saving libraries against reading and writing the same bytes as one block.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/formats/library/library_file.h"
#include "support/library_builders.h"

namespace {

// Two shapes of library: mid-sized images, and many small ones where what each image
// costs beside its pixels (entry, handle, block header, allocator) weighs the most.
struct LibraryShape {
  const char* Name;
  int Images;
  int Width;
  int Height;
};
constexpr LibraryShape kLibraryShape{"bench", 20000, 64, 96};
constexpr LibraryShape kSmallImagesShape{"small", 100000, 64, 64};
constexpr int kWidth = kLibraryShape.Width;
constexpr int kHeight = kLibraryShape.Height;
const std::string kFolder = "/tmp/zil-bench-library";

std::string LibraryPath(const LibraryShape& shape) { return kFolder + "/" + shape.Name + ".zil"; }

std::size_t FileSize(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

zil::ImageLibrary MakeBenchLibrary(const LibraryShape& shape) {
  zil::ImageLibrary doc;
  for (std::size_t i = 0; i < zil::kPaletteBytes; ++i) doc.Palette[i] = static_cast<std::uint8_t>(i);
  doc.Reserve(static_cast<std::size_t>(shape.Images));
  for (int i = 0; i < shape.Images; ++i)
    doc.Append(zil::test_support::MakeEntry(shape.Width, shape.Height, i % 100, -44, i));
  return doc;
}

// Writes the library of `shape` (`doc` when given, else one made for it) unless /tmp
// still holds it from an earlier run.
void PrepareLibraryFile(const LibraryShape& shape, const zil::ImageLibrary* doc) {
  const std::size_t expected =
      zil::kFirstImageOffset + static_cast<std::size_t>(shape.Images) * (8 + shape.Width * shape.Height);
  if (FileSize(LibraryPath(shape)) == expected) return;
  ::mkdir(kFolder.c_str(), 0755);
  try {
    zil::SaveLibrary(LibraryPath(shape), doc != nullptr ? *doc : MakeBenchLibrary(shape));
  } catch (const zil::Error& error) {
    std::fprintf(stderr, "cannot prepare the benchmark library: %s\n", error.what());
    std::abort();
  }
}

// The library the save benchmarks use and the load benchmarks read, kept in memory.
const zil::ImageLibrary& BenchLibrary() {
  static const zil::ImageLibrary library = [] {
    zil::ImageLibrary doc = MakeBenchLibrary(kLibraryShape);
    PrepareLibraryFile(kLibraryShape, &doc);
    return doc;
  }();
  return library;
}

std::size_t HeapInUse() {
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Loading, with what the loaded library holds on the heap: per pixel byte, per image
// beside its pixels, and against the allowance of 1.05 x the pixel bytes + 64 bytes an
// image (at most 1 when within it).
void LoadLibraryOf(benchmark::State& state, const LibraryShape& shape) {
  PrepareLibraryFile(shape, nullptr);
  const std::string path = LibraryPath(shape);
  const std::size_t fileSize = FileSize(path);
  double perPixelByte = 0;
  double perImage = 0;
  double ofAllowance = 0;
  for (auto _ : state) {
    auto doc = std::make_unique<zil::ImageLibrary>();
    const std::size_t before = HeapInUse();
    try {
      zil::LoadLibrary(path, *doc, nullptr);
    } catch (const zil::Error& error) {
      state.SkipWithError(error.what());
      break;
    }
    const auto held = static_cast<double>(HeapInUse() - before);
    const auto pixels = static_cast<double>(doc->PixelBytesHeld());
    perPixelByte = held / pixels;
    perImage = (held - pixels) / doc->Count();
    ofAllowance = held / (1.05 * pixels + 64.0 * doc->Count());
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileSize));
  state.counters["bytes_per_pixel_byte"] = perPixelByte;
  state.counters["overhead_per_image"] = perImage;
  state.counters["of_allowance"] = ofAllowance;
}

// The same bytes read as one block: what loading cannot beat.
void ReadBaselineOf(benchmark::State& state, const LibraryShape& shape) {
  PrepareLibraryFile(shape, nullptr);
  const std::string path = LibraryPath(shape);
  const std::size_t fileSize = FileSize(path);
  for (auto _ : state) {
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[fileSize]);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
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

void BM_LoadLibrary(benchmark::State& state) { LoadLibraryOf(state, kLibraryShape); }
BENCHMARK(BM_LoadLibrary)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_ReadBaseline(benchmark::State& state) { ReadBaselineOf(state, kLibraryShape); }
BENCHMARK(BM_ReadBaseline)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_LoadSmallImages(benchmark::State& state) { LoadLibraryOf(state, kSmallImagesShape); }
BENCHMARK(BM_LoadSmallImages)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_ReadSmallImagesBaseline(benchmark::State& state) { ReadBaselineOf(state, kSmallImagesShape); }
BENCHMARK(BM_ReadSmallImagesBaseline)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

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
