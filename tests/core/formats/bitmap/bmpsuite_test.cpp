// Every file of the public bitmap corpus either reads into a usable picture or
// is refused with one of the reader's fixed messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "core/formats/bitmap/dib.h"
#include "core/formats/bitmap/graphic_errors.h"

namespace zil {
namespace {

// The data folder comes from a build-time macro joined to the literal at compile time.
const std::string kSuite = ZIL_TESTDATA_DIR "/bmpsuite";

// regex_match needs the whole message to match: "Bitcount in invalid (30000)" passes, and "DIB is
// invalid:" with nothing after it does not, since the detail needs at least one character.
bool KnownMessage(const std::string& message) {
  static const std::regex known(
      R"(DIB is invalid(: .+)?|Stream read error|Bitcount in invalid \(-?\d+\)|PixelFormat in invalid)");
  return std::regex_match(message, known);
}

// Folders that are absent are skipped silently, and the result is sorted so the files run in a
// stable order.
std::vector<std::string> SuiteFiles() {
  std::vector<std::string> files;
  for (const char* folder : {"g", "q", "b", "x"}) {
    const std::filesystem::path dir = kSuite + "/" + folder;
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.is_regular_file()) files.push_back(entry.path().string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(BmpSuite, EveryFileReadsOrIsRefusedCleanly) {
  const std::vector<std::string> files = SuiteFiles();
  // Guards against the silent skipping above, which would otherwise let an absent corpus pass with
  // no checks.
  ASSERT_GT(files.size(), 50u) << "corpus missing under " << kSuite;
  std::vector<std::uint32_t> surface(64 * 64);
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    Dib dib;
    try {
      dib.ReadBitmapFile(path);
    } catch (const GraphicError& e) {
      EXPECT_TRUE(KnownMessage(e.what())) << e.what();
      // A refused read must not leave a half-made picture behind.
      EXPECT_TRUE(dib.Empty());
      continue;
    }
    if (dib.Empty()) continue;
    // Every byte of the decoded picture is there (the sanitizer build checks the bounds).
    const std::uint8_t* pixels = dib.PixelBuffer();
    ASSERT_NE(pixels, nullptr);
    // Computed in size_t so that a large row size times height cannot overflow int.
    const std::size_t size = static_cast<std::size_t>(dib.RowBytes()) * static_cast<std::size_t>(dib.Height());
    unsigned sum = 0;
    for (std::size_t i = 0; i < size; ++i) sum += pixels[i];
    (void)sum;
    DrawTarget target{surface.data(), 64, 64, 64};
    dib.DrawStretched(target, Rect{0, 0, 64, 64});
    // The source is the whole picture, often larger than the 64 x 64 target, so the copy also goes
    // through clipping.
    dib.DrawingCanvas().CopyTo(target, 0, 0, Rect{0, 0, dib.Width(), dib.Height()});
  }
}

// Exceptions are not caught, so a refused file fails the calling test; the raw buffers compared
// must share row layout, not only colours.
std::vector<std::uint8_t> PixelsOf(const std::string& name) {
  Dib dib;
  dib.ReadBitmapFile(kSuite + "/" + name);
  const std::uint8_t* p = dib.PixelBuffer();
  return std::vector<std::uint8_t>(p, p + static_cast<std::size_t>(dib.RowBytes()) * dib.Height());
}

TEST(BmpSuite, KnownPictures) {
  Dib pal8;
  pal8.ReadBitmapFile(kSuite + "/g/pal8.bmp");
  EXPECT_EQ(pal8.Width(), 127);
  EXPECT_EQ(pal8.Height(), 64);
  EXPECT_EQ(pal8.BitCount(), 8);
  // A width of 127 at 8 bits rounds up to 128 bytes per row.
  EXPECT_EQ(pal8.RowBytes(), 128);
  EXPECT_EQ(pal8.FileColorCount(), 252);

  Dib os2;
  os2.ReadBitmapFile(kSuite + "/g/pal8os2.bmp");
  EXPECT_EQ(os2.Width(), 127);
  EXPECT_EQ(os2.FileColorCount(), 256);
  // Index 3 is the fourth byte of entry 0.
  EXPECT_EQ(os2.Colors[3], 0);  // widened entries carry a zero fourth byte

  // Top-down and run-length files must decode to the same bottom-up buffer as the plain file.
  EXPECT_EQ(PixelsOf("g/pal8topdown.bmp"), PixelsOf("g/pal8.bmp"));
  EXPECT_EQ(PixelsOf("g/pal8rle.bmp"), PixelsOf("g/pal8.bmp"));
  EXPECT_EQ(PixelsOf("g/pal4rle.bmp"), PixelsOf("g/pal4.bmp"));
  EXPECT_EQ(PixelsOf("q/pal8offs.bmp"), PixelsOf("g/pal8.bmp"));  // gap before the pixels

  // 108- and 124-byte headers, a colour profile among them, read like the 40-byte kind.
  for (const char* longer : {"g/pal8v4.bmp", "g/pal8v5.bmp"}) {
    Dib dib;
    dib.ReadBitmapFile(kSuite + "/" + longer);
    EXPECT_EQ(dib.FileColorCount(), 252) << longer;
    // The whole colour tables must match, not only their counts.
    EXPECT_EQ(dib.Colors, pal8.Colors) << longer;
    EXPECT_EQ(PixelsOf(longer), PixelsOf("g/pal8.bmp")) << longer;
  }
  EXPECT_EQ(PixelsOf("q/rgb24prof.bmp"), PixelsOf("g/rgb24.bmp"));
  EXPECT_EQ(PixelsOf("q/rgb24lprof.bmp"), PixelsOf("g/rgb24.bmp"));
  Dib alpha;
  alpha.ReadBitmapFile(kSuite + "/q/rgba32-1.bmp");
  EXPECT_EQ(alpha.Alpha(), AlphaUse::FourthByte);

  Dib cut;
  cut.ReadBitmapFile(kSuite + "/q/pal8rlecut.bmp");  // truncated run-length data
  EXPECT_EQ(cut.Width(), 127);
  // Truncated run-length data is accepted with a usable buffer rather than refused.
  EXPECT_NE(cut.PixelBuffer(), nullptr);
}

TEST(BmpSuite, RefusedFiles) {
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"q/rgb24jpeg.bmp", "DIB is invalid: JPEG pixels (compression 4) are not read"},
      {"q/rgb24png.bmp", "DIB is invalid: PNG pixels (compression 5) are not read"},
      {"q/pal8os2v2.bmp", "DIB is invalid: an OS/2 2.x header (64 bytes) is not read"},
      {"b/badheadersize.bmp",
       "DIB is invalid: a 66-byte information header is not read (only 12, 40, 52, 56, 108 and 124 bytes)"},
      {"b/reallybig.bmp", "DIB is invalid"},   // 3,000,000 x 2,000,000, refused before anything is made
      {"b/badwidth.bmp", "DIB is invalid"},    // negative width
      {"b/rletopdown.bmp", "DIB is invalid"},  // run-length data stored top-down
      {"b/shortfile.bmp", "Stream read error"},
      {"b/badbitcount.bmp", "Bitcount in invalid (30000)"},
      {"q/pal2.bmp", "Bitcount in invalid (2)"},
      {"g/rgb32bf.bmp", "PixelFormat in invalid"},  // 8-bit masks at other places
  };
  for (const auto& c : cases) {
    Dib dib;
    try {
      dib.ReadBitmapFile(kSuite + "/" + c.name);
      // Records the failure and goes on, so one accepted file does not hide the remaining cases.
      ADD_FAILURE() << c.name << " accepted";
    } catch (const GraphicError& e) {
      // Exact text, so a plain "DIB is invalid" case rejects any added detail.
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
  }
}

}  // namespace
}  // namespace zil
