// Loading and saving libraries against reading and writing the same bytes as one block.
// The floors are timed in the same benchmark as the library work, turn about, and each
// gives its ratio to its floor as a counter (the median of the iterations):
// vs_read_floor for a load against a plain read into a fresh buffer, vs_floor for a load
// and a save against that read, a write of the library's and index's bytes to a new file
// in the same folder and its fsync.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/document/pixel_slab.h"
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
// 50,000 images of 4 KiB: a library file of 205 MB.
constexpr LibraryShape kLibraryShape{"bench", 50000, 64, 64};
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

// What the allocator holds, and the slabs of pixels mapped beside it.
std::size_t HeapInUse() {
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd + static_cast<std::size_t>(zil::PixelSlabBytesMapped());
}

double Seconds(std::chrono::steady_clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The floor of a load: the file's bytes read into a fresh buffer of `size` bytes (at least
// the file's), as one read. Null when the file cannot be read whole.
std::unique_ptr<std::uint8_t[]> ReadIntoFreshBuffer(const std::string& path, std::size_t fileSize, std::size_t size) {
  std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[size]);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::size_t done = 0;
  while (fd >= 0 && done < fileSize) {
    const ssize_t got = ::read(fd, buffer.get() + done, fileSize - done);
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  if (fd >= 0) ::close(fd);
  if (done != fileSize) buffer.reset();
  return buffer;
}

// The floor of a save: `size` bytes written to a new file at `path` as one write, flushed
// to the disk and closed.
bool WriteAndFlush(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  std::size_t done = 0;
  while (fd >= 0 && done < size) {
    const ssize_t put = ::write(fd, bytes + done, size - done);
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  return fd >= 0 && done == size && ::fsync(fd) == 0 && ::close(fd) == 0;
}

// Loading, with what the loaded library holds on the heap: per pixel byte, per image
// beside its pixels, and against the allowance of 1.05 x the pixel bytes + 64 bytes an
// image (at most 1 when within it). Each iteration also reads the file into a fresh
// buffer, before or after the load in turn, for vs_read_floor.
void LoadLibraryOf(benchmark::State& state, const LibraryShape& shape) {
  PrepareLibraryFile(shape, nullptr);
  const std::string path = LibraryPath(shape);
  const std::size_t fileSize = FileSize(path);
  double perPixelByte = 0;
  double perImage = 0;
  double ofAllowance = 0;
  std::vector<double> loads, floors;
  for (auto _ : state) {
    auto doc = std::make_unique<zil::ImageLibrary>();
    auto timeFloor = [&] {
      const auto start = std::chrono::steady_clock::now();
      std::unique_ptr<std::uint8_t[]> buffer = ReadIntoFreshBuffer(path, fileSize, fileSize);
      floors.push_back(Seconds(std::chrono::steady_clock::now() - start));
      benchmark::DoNotOptimize(buffer.get());
      return buffer != nullptr;
    };
    if (loads.size() % 2 == 1 && !timeFloor()) {
      state.SkipWithError("cannot read the library file");
      break;
    }
    const std::size_t before = HeapInUse();
    const auto start = std::chrono::steady_clock::now();
    try {
      zil::LoadLibrary(path, *doc, nullptr);
    } catch (const zil::Error& error) {
      state.SkipWithError(error.what());
      break;
    }
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    state.SetIterationTime(seconds);
    loads.push_back(seconds);
    const auto held = static_cast<double>(HeapInUse() - before);
    const auto pixels = static_cast<double>(doc->PixelBytesHeld());
    perPixelByte = held / pixels;
    perImage = (held - pixels) / doc->Count();
    ofAllowance = held / (1.05 * pixels + 64.0 * doc->Count());
    doc.reset();
    if (loads.size() % 2 == 1 && !timeFloor()) {
      state.SkipWithError("cannot read the library file");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileSize));
  state.counters["bytes_per_pixel_byte"] = perPixelByte;
  state.counters["overhead_per_image"] = perImage;
  state.counters["of_allowance"] = ofAllowance;
  state.counters["read_floor_ms"] = 1000 * Median(floors);
  state.counters["vs_read_floor"] = Median(floors) > 0 ? Median(loads) / Median(floors) : 0;
}

// The same bytes read as one block: what loading cannot beat.
void ReadBaselineOf(benchmark::State& state, const LibraryShape& shape) {
  PrepareLibraryFile(shape, nullptr);
  const std::string path = LibraryPath(shape);
  const std::size_t fileSize = FileSize(path);
  for (auto _ : state) {
    std::unique_ptr<std::uint8_t[]> buffer = ReadIntoFreshBuffer(path, fileSize, fileSize);
    if (buffer == nullptr) {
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
BENCHMARK(BM_LoadLibrary)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

void BM_ReadBaseline(benchmark::State& state) { ReadBaselineOf(state, kLibraryShape); }
BENCHMARK(BM_ReadBaseline)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_LoadSmallImages(benchmark::State& state) { LoadLibraryOf(state, kSmallImagesShape); }
BENCHMARK(BM_LoadSmallImages)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void BM_ReadSmallImagesBaseline(benchmark::State& state) { ReadBaselineOf(state, kSmallImagesShape); }
BENCHMARK(BM_ReadSmallImagesBaseline)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

std::size_t SavedBytes(const zil::ImageLibrary& doc) {
  return zil::kFirstImageOffset + static_cast<std::size_t>(doc.Count()) * (8 + kWidth * kHeight) +
         zil::kIndexHeaderBytes + 4 * static_cast<std::size_t>(doc.Count());
}

// What `zil copy` does, a load and a save as a new library in the same folder, against
// its floor: the file read into a fresh buffer, and the bytes of both files written to a
// new file there and flushed. The two go turn about; the files each made are removed
// outside the timing.
void BM_LoadAndSaveLibrary(benchmark::State& state) {
  PrepareLibraryFile(kLibraryShape, nullptr);
  const std::string path = LibraryPath(kLibraryShape);
  const std::size_t fileSize = FileSize(path);
  const std::size_t savedBytes = fileSize + zil::kIndexHeaderBytes + 4 * std::size_t{kLibraryShape.Images};
  const std::string copy = kFolder + "/copy.zil";
  const std::string copyIndex = kFolder + "/copy.ZIX";
  const std::string floorFile = kFolder + "/floor.bin";
  std::vector<double> copies, floors;
  // The blocks of removed files are freed (and discarded) by the file system later: that
  // work is finished here, outside the timing, so it falls on neither side.
  auto removeOutputs = [&] {
    ::unlink(copy.c_str());
    ::unlink(copyIndex.c_str());
    ::unlink(floorFile.c_str());
    ::sync();
  };
  removeOutputs();
  for (auto _ : state) {
    auto timeFloor = [&] {
      const auto start = std::chrono::steady_clock::now();
      std::unique_ptr<std::uint8_t[]> buffer = ReadIntoFreshBuffer(path, fileSize, savedBytes);
      const bool ok = buffer != nullptr && WriteAndFlush(floorFile, buffer.get(), savedBytes);
      floors.push_back(Seconds(std::chrono::steady_clock::now() - start));
      return ok;
    };
    if (copies.size() % 2 == 1 && !timeFloor()) {
      state.SkipWithError("the floor's read or write failed");
      break;
    }
    auto doc = std::make_unique<zil::ImageLibrary>();
    const auto start = std::chrono::steady_clock::now();
    try {
      zil::LoadLibrary(path, *doc, nullptr);
      zil::SaveLibrary(copy, *doc);
    } catch (const zil::Error& error) {
      state.SkipWithError(error.what());
      break;
    }
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    state.SetIterationTime(seconds);
    copies.push_back(seconds);
    doc.reset();
    ::sync();
    if (copies.size() % 2 == 1 && !timeFloor()) {
      state.SkipWithError("the floor's read or write failed");
      break;
    }
    removeOutputs();
  }
  removeOutputs();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * savedBytes));
  state.counters["floor_ms"] = 1000 * Median(floors);
  state.counters["vs_floor"] = Median(floors) > 0 ? Median(copies) / Median(floors) : 0;
}
BENCHMARK(BM_LoadAndSaveLibrary)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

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
