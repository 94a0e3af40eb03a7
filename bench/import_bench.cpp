// Importing many bitmap files against simply reading the same files whole.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/bitmap_import.h"
#include "core/bitmap_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 1000;
constexpr int kWidth = 64;
constexpr int kHeight = 96;

struct BitmapSet {
  std::vector<std::string> paths;
  std::int64_t bytes = 0;
};

// 1,000 different 8-bit bitmaps, written once per run.
const BitmapSet& Bitmaps() {
  static const BitmapSet set = [] {
    BitmapSet made;
    const fs::path folder = fs::temp_directory_path() / "zil-bench-bitmaps";
    fs::create_directories(folder);
    zil::PaletteBytes palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i * 13);
    std::vector<std::uint8_t> pixels(kWidth * kHeight);
    for (int f = 0; f < kFiles; ++f) {
      for (std::size_t p = 0; p < pixels.size(); ++p) pixels[p] = static_cast<std::uint8_t>(p * 7 + f);
      const std::string path = (folder / (std::to_string(f) + ".bmp")).string();
      std::string reason;
      if (!zil::WriteBitmapFile8(path, kWidth, kHeight, pixels.data(), kWidth, palette, reason)) std::abort();
      made.paths.push_back(path);
      made.bytes += static_cast<std::int64_t>(fs::file_size(path));
    }
    return made;
  }();
  return set;
}

void BM_ImportBitmaps(benchmark::State& state) {
  const BitmapSet& set = Bitmaps();
  for (auto _ : state) {
    zil::ImageLibrary doc;
    for (const std::string& path : set.paths) zil::ImportBitmapFile(doc, path, zil::kDefaultTransparentIndex);
    benchmark::DoNotOptimize(doc.Count());
  }
  state.SetBytesProcessed(state.iterations() * set.bytes);
}
BENCHMARK(BM_ImportBitmaps)->Unit(benchmark::kMillisecond);

void BM_ImportBaseline(benchmark::State& state) {
  const BitmapSet& set = Bitmaps();
  for (auto _ : state) {
    for (const std::string& path : set.paths) {
      std::ifstream in(path, std::ios::binary | std::ios::ate);
      std::vector<char> bytes(static_cast<std::size_t>(in.tellg()));
      in.seekg(0);
      in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      benchmark::DoNotOptimize(bytes.data());
    }
  }
  state.SetBytesProcessed(state.iterations() * set.bytes);
}
BENCHMARK(BM_ImportBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
