// Importing many bitmap files against simply reading the same files whole, and importing
// true-colour pictures (mapped onto the palette) in pixels a second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "../tests/support/picture_files.h"
#include "../tests/support/png_test_util.h"
#include "core/import_export/bitmap_import.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 1000;
constexpr int kWidth = 64;
constexpr int kHeight = 96;

// The paths of the written files and their total size on disk. Both import benchmarks report that
// total, so their bytes a second can be compared.
struct BitmapSet {
  std::vector<std::string> paths;
  std::int64_t bytes = 0;
};

// 1,000 different 8-bit bitmaps, written once per run.
const BitmapSet& Bitmaps() {
  // The static local is built once, on the first call, so both benchmarks share the same files in
  // the temp folder.
  static const BitmapSet set = [] {
    BitmapSet made;
    const fs::path folder = fs::temp_directory_path() / "zil-bench-bitmaps";
    fs::create_directories(folder);
    zil::PaletteBytes palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i * 13);
    std::vector<std::uint8_t> pixels(kWidth * kHeight);
    for (int f = 0; f < kFiles; ++f) {
      // Adding the file number makes each file's pixels differ.
      for (std::size_t p = 0; p < pixels.size(); ++p) pixels[p] = static_cast<std::uint8_t>(p * 7 + f);
      const std::string path = (folder / (std::to_string(f) + ".bmp")).string();
      zil::test_support::WriteBitmapFile8(path, kWidth, kHeight, pixels.data(), kWidth, palette);
      made.paths.push_back(path);
      // The file's real size is added, header and palette included.
      made.bytes += static_cast<std::int64_t>(fs::file_size(path));
    }
    return made;
  }();
  return set;
}

void BM_ImportBitmaps(benchmark::State& state) {
  const BitmapSet& set = Bitmaps();
  for (auto _ : state) {
    // A fresh library each iteration means every pass imports into an empty document.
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
      // Opening at the end lets tellg give the file size. The seekg(0) then moves back to the
      // start for the read.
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

constexpr int kTrueWidth = 1024;
constexpr int kTrueHeight = 768;

// A 6 x 7 x 6 colour cube and four greys, as a game palette might be.
zil::PaletteBytes CubePalette() {
  zil::PaletteBytes palette{};
  std::size_t i = 0;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 7; ++g)
      for (int b = 0; b < 6; ++b, ++i) {
        palette[i * 4] = static_cast<std::uint8_t>(b * 51);
        palette[i * 4 + 1] = static_cast<std::uint8_t>(g * 42);
        palette[i * 4 + 2] = static_cast<std::uint8_t>(r * 51);
      }
  for (int g = 0; g < 4; ++g, ++i) {
    palette[i * 4] = palette[i * 4 + 1] = palette[i * 4 + 2] = static_cast<std::uint8_t>(40 + g * 50);
  }
  return palette;
}

// Red, green, blue of a 1024 x 768 picture, top row first: "photo" is smooth gradients
// with noise (hundreds of thousands of different colours), "flat" is a few large areas.
std::vector<std::uint8_t> TrueColourPixels(bool photo) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kTrueWidth) * kTrueHeight * 3);
  // The fixed seed makes the noisy picture the same on every run.
  std::mt19937 random(7);
  for (int y = 0; y < kTrueHeight; ++y) {
    for (int x = 0; x < kTrueWidth; ++x) {
      std::uint8_t* at = rgb.data() + (static_cast<std::size_t>(y) * kTrueWidth + x) * 3;
      if (photo) {
        // The noise lies in -8..8. At x = 512 red is 127 plus the noise, clamped to 0..255.
        const int noise = static_cast<int>(random() % 17) - 8;
        at[0] = static_cast<std::uint8_t>(std::clamp(x * 255 / kTrueWidth + noise, 0, 255));
        at[1] = static_cast<std::uint8_t>(std::clamp(y * 255 / kTrueHeight - noise, 0, 255));
        at[2] = static_cast<std::uint8_t>(std::clamp((x + y) * 255 / (kTrueWidth + kTrueHeight) + noise / 2, 0, 255));
      } else {
        // The picture splits into 4 x 4 blocks of 256 x 192. Block 15 gets red 240, green 15, blue
        // 105.
        const int area = (x / 256) + (y / 192) * 4;
        at[0] = static_cast<std::uint8_t>(area * 16);
        at[1] = static_cast<std::uint8_t>(255 - area * 16);
        at[2] = static_cast<std::uint8_t>(area * 7);
      }
    }
  }
  return rgb;
}

std::string WriteTrueColourFile(bool png, bool photo) {
  const std::vector<std::uint8_t> rgb = TrueColourPixels(photo);
  std::vector<std::uint8_t> bytes;
  // The PNG branch writes through WritePng and returns its own path, aborting if the write fails.
  if (png) {
    zil::testing_png::PngDescription description;
    description.Width = kTrueWidth;
    description.Height = kTrueHeight;
    description.Samples = rgb;
    const fs::path path =
        fs::temp_directory_path() / (std::string("zil-bench-true-") + (photo ? "photo" : "flat") + ".png");
    if (!zil::testing_png::WritePng(path.string(), description)) std::abort();
    return path.string();
  } else {
    // 3072 bytes a row need no padding.
    const std::uint32_t rowBytes = kTrueWidth * 3;  // already a multiple of 4
    const std::uint32_t size = 54 + rowBytes * kTrueHeight;
    // Writes the low `count` bytes of `value`, lowest first (little-endian).
    auto put = [&](std::uint32_t value, int count) {
      for (int i = 0; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    bytes = {'B', 'M'};
    // File size, reserved, pixel offset 54, info header size 40, width, height, planes 1, bits per
    // pixel 24.
    put(size, 4), put(0, 4), put(54, 4), put(40, 4), put(kTrueWidth, 4), put(kTrueHeight, 4), put(1, 2), put(24, 2);
    // No compression, pixel data size, horizontal and vertical resolution, then zero colours used
    // and zero important.
    put(0, 4), put(rowBytes * kTrueHeight, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
    // A positive height means rows are stored bottom first, so the picture's last row is written
    // first.
    for (int y = kTrueHeight - 1; y >= 0; --y) {
      for (int x = 0; x < kTrueWidth; ++x) {
        const std::uint8_t* at = rgb.data() + (static_cast<std::size_t>(y) * kTrueWidth + x) * 3;
        // Each pixel is stored blue, green, red.
        bytes.insert(bytes.end(), {at[2], at[1], at[0]});
      }
    }
  }
  const fs::path path = fs::temp_directory_path() /
                        (std::string("zil-bench-true-") + (photo ? "photo" : "flat") + (png ? ".png" : ".bmp"));
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

// Arguments: PNG (1) or 24-bit bitmap (0); photo-like (1) or flat (0) picture; whether
// every import starts with no remembered colours (1: the palette differs each time in a
// reserved byte, which forces a new map) or keeps those of the last import (0).
void BM_ImportTrueColour(benchmark::State& state) {
  const bool png = state.range(0) != 0;
  const bool photo = state.range(1) != 0;
  const bool cold = state.range(2) != 0;
  const std::string path = WriteTrueColourFile(png, photo);
  zil::PaletteBytes palette = CubePalette();
  for (auto _ : state) {
    // Changing palette byte 1023, the unused fourth byte of entry 255, makes each iteration's
    // palette differ from the last.
    if (cold) ++palette[1023];
    zil::ImageLibrary doc;
    doc.Palette = palette;
    // Transparent index 0 is passed here, and the picture is mapped onto the cube palette set just
    // above.
    zil::ImportBitmapFile(doc, path, 0);
    // Reading the first imported image's pixels keeps the import from being dropped.
    benchmark::DoNotOptimize(doc.At(0).Pixels.data());
  }
  // The rate is counted in pixels, 1024 x 768 per import.
  state.SetItemsProcessed(state.iterations() * kTrueWidth * kTrueHeight);
  state.SetLabel(std::string(png ? "png " : "bmp24 ") + (photo ? "photo" : "flat") + (cold ? " cold" : " warm"));
}
BENCHMARK(BM_ImportTrueColour)
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->ArgNames({"png", "photo", "cold"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
