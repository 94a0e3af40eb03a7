// Damaged and hostile input, and saving onto a full disk: every reader ends in a library or
// picture or in a clear refusal, never allocates far beyond what a file justifies, and a
// failed save keeps the files that were there. The inputs the fuzzers once tripped over
// (fuzz/regressions/) are replayed here through the fuzz targets' own checks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "../../../fuzz/fuzz_checks.h"
#include "core/formats/bitmap/dib.h"
#include "core/formats/bitmap/graphic_errors.h"
#include "core/formats/library/library_file.h"
#include "core/import_export/bitmap_import.h"
#include "support/library_builders.h"
#include "support/temp_folder.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZIL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZIL_UNDER_ASAN 1
#endif
#endif

namespace zil {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using fuzzcheck::DocumentDifference;
using fuzzcheck::KnownGraphicMessage;
using fuzzcheck::SentinelLibrary;
using test_support::ReadAll;

#ifdef ZIL_UNDER_ASAN
constexpr bool kUnderAsan = true;
#else
constexpr bool kUnderAsan = false;
#endif

const std::string kBmpSuite = ZIL_TESTDATA_DIR "/bmpsuite";
// The regression inputs live in the checkout, beside the fuzz targets that found them.
const fs::path kRegressions =
    fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "fuzz" / "regressions";

void Put16(Bytes& out, std::uint32_t value) {
  for (int i = 0; i < 2; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
void Put32(Bytes& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A library file header and palette announcing `count` images, then `images` as they are.
Bytes LibraryHeader(std::int32_t count, const Bytes& images = {}) {
  const std::string title = "#ILIB v1.0-ZORVEK Entertainment inc.";
  Bytes bytes(title.begin(), title.end());
  bytes.resize(44, 0);
  Put32(bytes, static_cast<std::uint32_t>(count));
  Put32(bytes, 256);
  Put32(bytes, 1024);
  for (std::size_t i = 0; i < kPaletteBytes; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 5));
  bytes.insert(bytes.end(), images.begin(), images.end());
  return bytes;
}

Bytes ImageHeader(std::int16_t width, std::int16_t height) {
  Bytes bytes;
  Put16(bytes, static_cast<std::uint16_t>(width));
  Put16(bytes, static_cast<std::uint16_t>(height));
  Put16(bytes, 7);
  Put16(bytes, static_cast<std::uint16_t>(-44));
  return bytes;
}

// A bitmap file with a 40-byte information header, `colours` zero colour entries and `data`.
Bytes BitmapFile(std::int32_t width, std::int32_t height, int bits, int compression, std::uint32_t colorsUsed,
                 std::size_t colours, const Bytes& data) {
  Bytes file = {'B', 'M'};
  Put32(file, 0);
  Put32(file, 0);
  Put32(file, static_cast<std::uint32_t>(54 + 4 * colours));
  Put32(file, 40);
  Put32(file, static_cast<std::uint32_t>(width));
  Put32(file, static_cast<std::uint32_t>(height));
  Put16(file, 1);
  Put16(file, static_cast<std::uint32_t>(bits));
  Put32(file, static_cast<std::uint32_t>(compression));
  Put32(file, static_cast<std::uint32_t>(data.size()));
  Put32(file, 2835);
  Put32(file, 2835);
  Put32(file, colorsUsed);
  Put32(file, 0);
  file.resize(file.size() + 4 * colours, 0);
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

class RobustnessTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  std::string Path(const std::string& name) const { return folder_.Path(name); }
  std::string Write(const std::string& name, const Bytes& bytes) const { return folder_.Write(name, bytes); }
  // A file of `size` bytes that starts with `head` and holds no disk blocks past it.
  std::string WriteSparse(const std::string& name, const Bytes& head, std::uint64_t size) const {
    const std::string path = Write(name, head);
    EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
    return path;
  }
  std::map<std::string, Bytes> Files() const {
    std::map<std::string, Bytes> files;
    for (const auto& item : fs::directory_iterator(dir_)) files[item.path().filename()] = ReadAll(item.path());
    return files;
  }

  test_support::TempFolder folder_;
  const std::string& dir_ = folder_.Root();
  bool mounted_ = false;
};

TEST_F(RobustnessTest, EveryPrefixOfALibraryIsRefusedWithAReasonAndOnlyTheWholeFileLoads) {
  ImageLibrary doc = SentinelLibrary();
  for (const auto& [width, height] : {std::pair{8, 3}, {0, 0}, {5, 2}, {4, 0}, {1, 1}}) {
    ImageEntry entry;
    entry.Width = static_cast<std::int16_t>(width);
    entry.Height = static_cast<std::int16_t>(height);
    entry.Pixels = PixelBuilder(entry.PixelSize(), static_cast<std::uint8_t>(width * 16 + height)).Freeze();
    doc.Append(entry);
  }
  ASSERT_NO_THROW(SaveLibrary(Path("whole.zil"), doc));
  const Bytes whole = ReadAll(Path("whole.zil"));

  const fuzzcheck::ScratchFolder scratch;
  const ImageLibrary before = SentinelLibrary();
  for (std::size_t size = 0; size <= whole.size(); ++size) {
    SCOPED_TRACE("first " + std::to_string(size) + " bytes");
    const std::span<const std::uint8_t> prefix(whole.data(), size);
    // Memory and file loads agree, a refusal has a reason and changes nothing.
    ASSERT_EQ(fuzzcheck::CheckLibraryInput(prefix, scratch), "");
    ImageLibrary loaded = before;
    if (size == whole.size())
      EXPECT_NO_THROW(LoadLibraryBytes(prefix, loaded, nullptr));
    else
      EXPECT_THROW(LoadLibraryBytes(prefix, loaded, nullptr), LibraryFileError);
  }
}

// Every cut through the headers, the colour table and the start of the pixels, then cuts
// spread through the rest of the pixel data (every 61st byte, so they land at all places
// of run-length elements) and every cut through its last 64 bytes. Past the headers the
// uncompressed files all fail on the same size check, so cutting at every byte there would
// only repeat it; the fuzzers cut everywhere.
TEST_F(RobustnessTest, PrefixesOfEveryBmpSuiteFileReadOrFailWithAFixedMessage) {
  constexpr std::size_t kEveryCutBelow = 1280, kStride = 61, kEveryCutInLast = 64;
  std::size_t files = 0;
  for (const auto& item : fs::recursive_directory_iterator(kBmpSuite)) {
    if (!item.is_regular_file() || item.path().extension() != ".bmp") continue;
    ++files;
    const Bytes whole = ReadAll(item.path());
    for (std::size_t size = 0; size < whole.size();
         size += size < kEveryCutBelow || size + kEveryCutInLast >= whole.size() ? 1 : kStride) {
      Dib dib;
      try {
        dib.ReadBitmapBytes(std::span<const std::uint8_t>(whole.data(), size));
        if (dib.Empty()) continue;
        // Decodes run-length data; the sanitizer build checks every byte is inside the buffer.
        const std::uint8_t* pixels = dib.PixelBuffer();
        ASSERT_NE(pixels, nullptr);
        const std::size_t bytes = static_cast<std::size_t>(dib.RowBytes()) * static_cast<std::size_t>(dib.Height());
        fuzzcheck::pixelSink = std::accumulate(pixels, pixels + bytes, 0u);
      } catch (const GraphicError& error) {
        ASSERT_TRUE(KnownGraphicMessage(error.what())) << item.path() << " cut at " << size << ": " << error.what();
      } catch (const std::exception& error) {
        FAIL() << item.path() << " cut at " << size << " raised " << error.what();
      }
    }
  }
  EXPECT_GT(files, 50u) << "bitmap corpus missing under " << kBmpSuite;
}

// Runs `body` in a child process whose address space is capped at `limit` bytes (no cap under
// AddressSanitizer, which reserves terabytes of address space for itself). The child's
// problems come back as text; the child must exit normally with status 0.
std::string InChildProcess(std::uint64_t limit, const std::function<std::string()>& body) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    ::close(pipeEnds[0]);
    ::alarm(300);  // a reader that hangs ends the child by a signal instead of stalling the test
    std::string problems;
    if (!kUnderAsan) {
      const struct rlimit cap = {limit, limit};
      if (::setrlimit(RLIMIT_AS, &cap) != 0) problems = "setrlimit failed\n";
    }
    try {
      problems += body();
    } catch (const std::exception& error) {
      problems += std::string("escaped: ") + error.what() + "\n";
    }
    const ssize_t ignored = ::write(pipeEnds[1], problems.data(), problems.size());
    (void)ignored;
    ::_exit(problems.empty() ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status))
    text += "child ended by signal " + std::to_string(WTERMSIG(status)) + "\n";
  else if (WEXITSTATUS(status) != 0 && text.empty())
    text = "child exit status " + std::to_string(WEXITSTATUS(status));
  return text;
}

// The library at `path` (and its bytes, when given) is refused with a reason containing `want`.
std::string LibraryRefused(const std::string& name, const std::string& path, const Bytes* bytes,
                           const std::string& want) {
  std::string problems;
  const ImageLibrary before = SentinelLibrary();
  for (const bool fromFile : {true, false}) {
    if (!fromFile && bytes == nullptr) continue;
    ImageLibrary doc = before;
    std::string reason;
    const std::string where = name + (fromFile ? " (file)" : " (memory)");
    bool ok = true;
    try {
      if (fromFile)
        LoadLibrary(path, doc, nullptr);
      else
        LoadLibraryBytes(*bytes, doc, nullptr);
    } catch (const LibraryFileError& error) {
      ok = false;
      reason = error.Reason();
    } catch (const std::exception& error) {
      problems += where + ": raised " + error.what() + "\n";
      continue;
    }
    if (ok)
      problems += where + ": loaded\n";
    else if (reason.find(want) == std::string::npos)
      problems += where + ": reason \"" + reason + "\"\n";
    if (!DocumentDifference(before, doc).empty()) problems += where + ": document changed\n";
  }
  return problems;
}

// Reading the bitmap at `path` raises `want`, and importing it raises an error as well and
// leaves the document alone. With `decode`, the reading succeeds and the decoding raises.
std::string BitmapRefused(const std::string& name, const std::string& path, const std::string& want,
                          bool decode = false) {
  std::string problems;
  try {
    Dib dib;
    dib.ReadBitmapFile(path);
    if (decode) (void)dib.PixelBuffer();
    problems += name + ": read\n";
  } catch (const GraphicError& error) {
    if (error.what() != want) problems += name + ": \"" + error.what() + "\"\n";
  } catch (const std::exception& error) {
    problems += name + ": raised " + error.what() + "\n";
  }
  const ImageLibrary before = SentinelLibrary();
  ImageLibrary doc = before;
  try {
    ImportBitmapFile(doc, path, kDefaultTransparentIndex);
    problems += name + ": imported\n";
  } catch (const ImportError& error) {
    if (std::strlen(error.what()) == 0) problems += name + ": import error without a message\n";
  } catch (const GraphicError& error) {
    if (!KnownGraphicMessage(error.what())) problems += name + ": import \"" + error.what() + "\"\n";
  } catch (const std::exception& error) {
    problems += name + ": import raised " + error.what() + "\n";
  }
  if (!DocumentDifference(before, doc).empty()) problems += name + ": document changed\n";
  return problems;
}

TEST_F(RobustnessTest, HostileHeadersFailClearlyUnderAMemoryLimit) {
  if (kUnderAsan) {
    std::cout << "[   NOTE   ] AddressSanitizer build: no memory limit, and the cases that need one are left out\n";
  }
  constexpr std::uint64_t kLimit = std::uint64_t{512} << 20;
  constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
  const std::string problems = InChildProcess(kLimit, [&] {
    std::string p;
    // Libraries: counts up to 2^31 - 1 and images of 32767 x 32767 that the file cannot hold.
    const Bytes countOnly = LibraryHeader(INT32_MAX);
    p += LibraryRefused("huge count", Write("count.zil", countOnly), &countOnly,
                        "file ends inside the header of image 0");
    Bytes bigImage = LibraryHeader(INT32_MAX, ImageHeader(32767, 32767));
    bigImage.resize(bigImage.size() + 100, 1);
    p += LibraryRefused("huge image", Write("big.zil", bigImage), &bigImage, "file ends inside image 0");
    const Bytes manyEmpty = LibraryHeader(INT32_MAX, Bytes(8 * 100000, 0));
    p += LibraryRefused("many empty images", Write("many.zil", manyEmpty), &manyEmpty,
                        "file ends inside the header of image 100000");

    // Bitmaps: sizes the file cannot hold, and pictures claiming 2^31 pixels.
    struct Refused {
      const char* name;
      Bytes file;
      const char* message;
    };
    const Refused refused[] = {
        {"32767 x 32767 without pixels", BitmapFile(32767, 32767, 8, 0, 0, 256, {}), "Stream read error"},
        {"2^31 pixels without pixels", BitmapFile(65536, 32768, 8, 0, 0, 256, Bytes(4096, 1)), "Stream read error"},
        {"2^31 run-length pixels from 64 bytes", BitmapFile(65536, 32768, 8, 1, 0, 256, Bytes(64, 0)),
         "DIB is invalid"},
        {"widest and highest", BitmapFile(INT32_MAX, INT32_MAX, 8, 0, 0, 256, {}), "DIB is invalid"},
        {"32767 x 32767 at 32 bits", BitmapFile(32767, 32767, 32, 0, 0, 0, {}), "DIB is invalid"},
        {"height -2^31", BitmapFile(4, INT32_MIN, 8, 0, 0, 256, {}), "DIB is invalid"},
    };
    for (const Refused& r : refused) p += BitmapRefused(r.name, Write("hostile.bmp", r.file), r.message);

    // A run-length picture 2^28 pixels wide reads (its pixels wait until they are needed), but
    // is far too wide to import; the width check itself must not overflow.
    const ImageLibrary untouched = SentinelLibrary();
    ImageLibrary wide = untouched;
    try {
      ImportBitmapFile(wide, Write("wide.bmp", BitmapFile(1 << 28, 1, 8, 1, 0, 256, Bytes(std::size_t{256} << 10, 0))),
                       kDefaultTransparentIndex);
      p += "2^28 pixels wide: imported\n";
    } catch (const ImportError&) {
    }
    if (!DocumentDifference(untouched, wide).empty()) p += "2^28 pixels wide: document changed\n";

    // 2^31 - 1 colours announced: only the 256 a colour table can hold are read.
    Dib manyColours;
    manyColours.ReadBitmapFile(Write("colours.bmp", BitmapFile(4, 1, 8, 0, INT32_MAX, 256, Bytes(4, 3))));
    if (manyColours.FileColorCount() != 256) p += "colours used 2^31 - 1: wrong colour count\n";

    // Named pipes and devices are refused before they are read (NonRegularFileTest).
    if (kUnderAsan) return p;
    // Files large enough to justify the allocation, which the memory limit then refuses.
    // The files are sparse: they take no disk space.
    p += LibraryRefused("1 GiB image",
                        WriteSparse("gib.zil", LibraryHeader(1, ImageHeader(32767, 32767)), 1080 + 8 + kGiB), nullptr,
                        "not enough memory");
    p += LibraryRefused("2^31 - 1 empty images in 1 GiB", WriteSparse("empties.zil", LibraryHeader(INT32_MAX), kGiB),
                        nullptr, "not enough memory");
    p += BitmapRefused("1 GiB bitmap file",
                       WriteSparse("gib.bmp", BitmapFile(32764, 32767, 8, 0, 0, 256, {}), kGiB + 1078),
                       "DIB cannot be made");
    // 2 MiB of run-length data (all line ends) may stand for 2 GiB of pixels, which cannot be made here.
    Bytes lineEnds(std::size_t{2} << 20, 0);
    p += BitmapRefused("2^31 run-length pixels from 2 MiB",
                       Write("rle.bmp", BitmapFile(65536, 32768, 8, 1, 0, 256, lineEnds)), "DIB cannot be made", true);
    // 256 MiB of pixels decode, but the library entry made from them no longer fits.
    lineEnds.resize(std::size_t{256} << 10);
    const ImageLibrary before = SentinelLibrary();
    ImageLibrary doc = before;
    try {
      ImportBitmapFile(doc, Write("quarter.bmp", BitmapFile(32764, 8192, 8, 1, 0, 256, lineEnds)), 252);
      p += "256 MiB picture imported under the limit\n";
    } catch (const ImportError&) {
    } catch (const GraphicError& error) {
      if (!KnownGraphicMessage(error.what())) p += std::string("256 MiB picture: ") + error.what() + "\n";
    } catch (const std::exception& error) {
      p += std::string("256 MiB picture raised ") + error.what() + "\n";
    }
    if (!DocumentDifference(before, doc).empty()) p += "256 MiB picture: document changed\n";
    return p;
  });
  EXPECT_EQ(problems, "");
}

TEST_F(RobustnessTest, SaveOntoAFullFileSystemKeepsTheOldFiles) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
  mounted_ = true;

  // Images of 256 x 64 pixels, the last one cut so that the library file is `bytes` long.
  auto library = [](std::size_t bytes) {
    ImageLibrary doc;
    doc.Palette = SentinelLibrary().Palette;
    std::size_t left = bytes - kFirstImageOffset;
    for (int i = 0; left > 8; ++i) {
      ImageEntry entry;
      entry.Width = 256;
      entry.Height = static_cast<std::int16_t>(std::min<std::size_t>(64, (left - 8) / 256));
      if (entry.Height == 0) {
        entry.Width = 4;
        entry.Height = static_cast<std::int16_t>((left - 8) / 4);
      }
      entry.Pixels = PixelBuilder(entry.PixelSize(), static_cast<std::uint8_t>(i + 1)).Freeze();
      left -= 8 + entry.Pixels.size();
      doc.Append(entry);
    }
    return doc;
  };
  const ImageLibrary old = library(20000);
  ASSERT_NO_THROW(SaveLibrary(Path("full.zil"), old));
  const std::map<std::string, Bytes> before = Files();
  ASSERT_EQ(before.size(), 2u);
  struct statvfs info {};
  ASSERT_EQ(::statvfs(dir_.c_str(), &info), 0);
  const std::size_t room = static_cast<std::size_t>(info.f_bavail) * info.f_frsize;

  // First a library larger than the whole file system, then one that fills exactly the room
  // left, so that its index file is the one that finds no space.
  const std::pair<std::size_t, const char*> cases[] = {{300 * 1024, "full.zil"}, {room, "full.ZIX"}};
  for (const auto& [size, failing] : cases) {
    SCOPED_TRACE(std::to_string(size) + " bytes");
    std::string reason;
    try {
      SaveLibrary(Path("full.zil"), library(size));
      ADD_FAILURE() << "saved";
    } catch (const LibraryFileError& error) {
      reason = error.what();
    }
    EXPECT_NE(reason.find("No space left on device"), std::string::npos) << reason;
    EXPECT_NE(reason.find(Path(failing)), std::string::npos) << reason;
    EXPECT_TRUE(Files() == before) << "the old files changed or a temporary file was left behind";
  }
  ImageLibrary loaded;
  loaded.Saved = old.Saved;
  EXPECT_NO_THROW(LoadLibrary(Path("full.zil"), loaded, nullptr));
  EXPECT_EQ(DocumentDifference(loaded, old), "");
}

// Every input a fuzzer once failed on stays here and must pass its target's checks.
TEST(FuzzRegressions, EveryKeptInputPassesItsTargetsChecks) {
  using Check = std::string (*)(std::span<const std::uint8_t>, const fuzzcheck::ScratchFolder&);
  const std::map<std::string, Check> targets = {
      {"load_library", fuzzcheck::CheckLibraryInput},   {"bitmap", fuzzcheck::CheckBitmapInput},
      {"palette_text", fuzzcheck::CheckPaletteInput},   {"palette_file", fuzzcheck::CheckPaletteFileInput},
      {"recovery_file", fuzzcheck::CheckRecoveryInput}, {"sprite_sheet", fuzzcheck::CheckSpriteSheetInput}};
  ASSERT_TRUE(fs::is_directory(kRegressions)) << kRegressions;
  const fuzzcheck::ScratchFolder scratch;
  fuzzcheck::WriteSheetPicture(scratch);
  for (const auto& folder : fs::directory_iterator(kRegressions)) {
    if (!folder.is_directory()) continue;
    const std::string target = folder.path().filename();
    ASSERT_EQ(targets.count(target), 1u) << "no fuzz target named " << target;
    for (const auto& item : fs::directory_iterator(folder.path())) {
      if (!item.is_regular_file() || item.path().filename().string().starts_with(".")) continue;
      SCOPED_TRACE(item.path().string());
      EXPECT_EQ(targets.at(target)(ReadAll(item.path()), scratch), "");
    }
  }
}

}  // namespace
}  // namespace zil
