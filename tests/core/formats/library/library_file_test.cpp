/*
 * Checks the library format's load and save functions against byte images built by hand and
 * against files they write themselves. Small helpers read and write little-endian integers and
 * assemble a library file in this order: a 36-byte title, eight unused bytes, three 32-bit fields,
 * a 1024-byte palette, then each image as an 8-byte header followed by its pixels. The fixture
 * gives every test a fresh temporary folder. Most tests compare a whole ImageLibrary with
 * ExpectSameLibrary, or compare the folder's listing and file bytes before and after a call.
 * Failing calls are caught through ReasonOf, which returns the LibraryFileError reason so the test
 * can match its text.
 */
#include "core/formats/library/library_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/file_access/file_path.h"
#include "support/faulty_file_system.h"
#include "support/library_builders.h"
#include "support/library_expectations.h"
#include "support/temp_folder.h"

namespace zil {
namespace {

using test_support::Bytes;
using test_support::ExpectSameLibrary;
using test_support::MakeEntry;
using test_support::MakeLibrary;
using test_support::ReadAll;
using test_support::WriteAll;
namespace fs = std::filesystem;

// The library and index files start with these 36-character titles; LibraryBytes copies exactly 36
// bytes of the first one.
const std::string kLibraryTitle = "#ILIB v1.0-ZORVEK Entertainment inc.";
const std::string kIndexTitle = "#INDX v1.0-ZORVEK Entertainment inc.";

// Reads a little-endian signed 32-bit value: the loop starts at the highest byte, so that byte
// ends up most significant. For example, bytes 38 04 00 00 give 1080. at() throws on a buffer that
// is too short instead of reading past its end.
std::int32_t Int32At(const Bytes& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | bytes.at(offset + static_cast<std::size_t>(i));
  return static_cast<std::int32_t>(value);
}

// Writes the value least significant byte first, the inverse of Int32At. Negative values go out in
// two's complement, so -1 becomes FF FF FF FF.
void PutInt32(Bytes& bytes, std::size_t offset, std::int32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes.at(offset + static_cast<std::size_t>(i)) =
        static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
}

// Little-endian 16-bit write as used in image headers: -44 is 0xFFD4 and is stored as D4 FF, the
// bytes the layout test expects.
void PutInt16(Bytes& bytes, std::size_t offset, std::int16_t value) {
  bytes.at(offset) = static_cast<std::uint8_t>(static_cast<std::uint16_t>(value));
  bytes.at(offset + 1) = static_cast<std::uint8_t>(static_cast<std::uint16_t>(value) >> 8);
}

// The reason a load or save that must fail gives.
template <typename Call>
std::string ReasonOf(Call&& call) {
  // Only LibraryFileError is caught; any other exception propagates and fails the test.
  try {
    call();
  } catch (const LibraryFileError& error) {
    return error.Reason();
  }
  // Getting here means the call did not throw, so the test is marked failed and an empty reason is
  // returned.
  ADD_FAILURE() << "succeeded";
  return {};
}

// A library file written by hand: header, palette, then raw image bytes.
Bytes LibraryBytes(std::int32_t count, const Bytes& images = {}) {
  // The buffer starts zero-filled up to the first image offset (1080 in the layout test). Bytes 36
  // to 43 therefore stay zero, and every field position exists before it is written.
  Bytes bytes(kFirstImageOffset, 0);
  std::memcpy(bytes.data(), kLibraryTitle.data(), 36);
  // The count goes at 44. The values 256 and 1024 at 48 and 52 are what the writer stores there,
  // although the loader ignores both.
  PutInt32(bytes, 44, count);
  PutInt32(bytes, 48, 256);
  PutInt32(bytes, 52, 1024);
  // This palette pattern repeats every 251 bytes, which is not a multiple of 4, so a palette read
  // from the wrong offset cannot match by chance.
  for (std::size_t i = 0; i < kPaletteBytes; ++i) bytes[56 + i] = static_cast<std::uint8_t>(255 - i % 251);
  bytes.insert(bytes.end(), images.begin(), images.end());
  return bytes;
}

// Builds one raw image: an 8-byte header holding width, height and two more 16-bit fields (-3 and
// 44), then pixelBytes bytes. The pixel count is passed separately from the size, so a test can
// store exactly width x height bytes for an odd width, as in ImageBytes(5, 3, 15).
Bytes ImageBytes(std::int16_t width, std::int16_t height, std::size_t pixelBytes, std::uint8_t fill = 9) {
  Bytes bytes(8 + pixelBytes, fill);
  PutInt16(bytes, 0, width);
  PutInt16(bytes, 2, height);
  PutInt16(bytes, 4, -3);
  PutInt16(bytes, 6, 44);
  // Pixel values depend on both position and fill, so images built with different fills differ
  // byte by byte.
  for (std::size_t i = 0; i < pixelBytes; ++i) bytes[8 + i] = static_cast<std::uint8_t>(i % 253 + fill);
  return bytes;
}

// Each test gets its own TempFolder. dir_ is declared after folder_, so it binds to the root of an
// already constructed member.
class LibraryFileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // Lists the names of everything in the folder, which lets tests prove that saves leave no
  // temporary or extra files behind.
  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const auto& item : fs::directory_iterator(dir_)) names.insert(item.path().filename().string());
    return names;
  }

  test_support::TempFolder folder_;
  const std::string& dir_ = folder_.Root();
};

// Covers zero-size images, an image with width but no height, and both ends of the 16-bit offset
// range. The load target first holds an unrelated library, showing that loading replaces its
// content rather than merging into it.
TEST_F(LibraryFileTest, RoundTripKeepsEveryField) {
  const ImageLibrary original = MakeLibrary({MakeEntry(48, 32, 7, -44, 1), MakeEntry(0, 0, -1, 2, 0),
                                             MakeEntry(4, 0, 3, 3, 0), MakeEntry(64, 96, -32768, 32767, 5)});
  ASSERT_NO_THROW(SaveLibrary(Path("hum.zil"), original));
  // Saving hum.zil also writes hum.ZIX beside it, with an upper-case extension.
  EXPECT_EQ(Listing(), (std::set<std::string>{"hum.zil", "hum.ZIX"}));

  ImageLibrary loaded = MakeLibrary({MakeEntry(8, 8, 0, 0, 9)}, 77);
  ASSERT_NO_THROW(LoadLibrary(Path("hum.zil"), loaded, nullptr));
  ExpectSameLibrary(original, loaded);
}

TEST_F(LibraryFileTest, EmptyLibraryIsHeaderAndPaletteOnly) {
  const ImageLibrary doc = MakeLibrary({});
  ASSERT_NO_THROW(SaveLibrary(Path("e.zil"), doc));
  const Bytes library = ReadAll(Path("e.zil"));
  const Bytes index = ReadAll(Path("e.ZIX"));
  // 1080 bytes is the title, the fields and the palette with no images; the 48-byte index is its
  // header with no offsets.
  ASSERT_EQ(library.size(), 1080u);
  ASSERT_EQ(index.size(), 48u);
  EXPECT_EQ(Int32At(library, 44), 0);
  EXPECT_EQ(Int32At(index, 44), 0);

  ImageLibrary loaded = MakeLibrary({MakeEntry(4, 4, 0, 0, 1)}, 50);
  ASSERT_NO_THROW(LoadLibrary(Path("e.zil"), loaded, nullptr));
  ExpectSameLibrary(doc, loaded);
}

TEST_F(LibraryFileTest, TwoImageExampleHasExactLayout) {
  const ImageLibrary doc = MakeLibrary({MakeEntry(48, 32, 7, -44, 1), MakeEntry(40, 40, -5, 300, 2)});
  ASSERT_NO_THROW(SaveLibrary(Path("two.zil"), doc));
  const Bytes library = ReadAll(Path("two.zil"));
  const Bytes index = ReadAll(Path("two.ZIX"));
  // 4232 = 1080 + (8 + 48 x 32) + (8 + 40 x 40). The index is 48 bytes of header plus one 4-byte
  // offset per image.
  ASSERT_EQ(library.size(), 4232u);
  ASSERT_EQ(index.size(), 56u);

  EXPECT_EQ(std::string(library.begin(), library.begin() + 36), kLibraryTitle);
  EXPECT_EQ(Bytes(library.begin() + 36, library.begin() + 44), Bytes(8, 0));
  EXPECT_EQ(Int32At(library, 44), 2);
  EXPECT_EQ(Int32At(library, 48), 256);
  EXPECT_EQ(Int32At(library, 52), 1024);
  EXPECT_TRUE(std::equal(doc.Palette.begin(), doc.Palette.end(), library.begin() + 56));
  const Bytes firstHeader = {48, 0, 32, 0, 7, 0, 0xD4, 0xFF};         // 48, 32, 7, -44
  const Bytes secondHeader = {40, 0, 40, 0, 0xFB, 0xFF, 0x2C, 0x01};  // 40, 40, -5, 300
  EXPECT_EQ(Bytes(library.begin() + 1080, library.begin() + 1088), firstHeader);
  EXPECT_TRUE(std::equal(doc.At(0).Pixels.begin(), doc.At(0).Pixels.end(), library.begin() + 1088));
  // The second image starts at 1080 + 8 + 1536 = 2624, which is also the offset stored for it in
  // the index.
  EXPECT_EQ(Bytes(library.begin() + 2624, library.begin() + 2632), secondHeader);
  EXPECT_TRUE(std::equal(doc.At(1).Pixels.begin(), doc.At(1).Pixels.end(), library.begin() + 2632));

  EXPECT_EQ(std::string(index.begin(), index.begin() + 36), kIndexTitle);
  EXPECT_EQ(Bytes(index.begin() + 36, index.begin() + 44), Bytes(8, 0));
  // The index repeats the title layout, with the count at 44 and image offsets from 48 onwards.
  EXPECT_EQ(Int32At(index, 44), 2);
  EXPECT_EQ(Int32At(index, 48), 1080);
  EXPECT_EQ(Int32At(index, 52), 2624);
}

TEST_F(LibraryFileTest, WrongTitleLeavesDocumentUnchanged) {
  struct Case {
    const char* name;
    std::size_t position;
    std::uint8_t value;
  };
  // Each case overwrites one byte of the 36-byte title, one of them only changing letter case.
  // Every case must be refused with a reason that mentions the title.
  const Case cases[] = {
      {"length byte 34", 0, 34},  {"length byte 0", 0, 0},  {"first letter", 1, 'X'},
      {"middle letter", 20, '!'}, {"last letter", 35, ','}, {"lower case", 2, 'l'},
  };
  const ImageLibrary before = MakeLibrary({MakeEntry(8, 2, 1, 1, 4)}, 11);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = LibraryBytes(1, ImageBytes(4, 1, 4));
    bytes[c.position] = c.value;
    WriteAll(Path("t.zil"), bytes);
    ImageLibrary doc = before;
    const std::string reason = ReasonOf([&] { LoadLibrary(Path("t.zil"), doc, nullptr); });
    EXPECT_NE(reason.find("title"), std::string::npos) << reason;
    // A refused load must leave the document untouched, and here it starts from a non-empty
    // library.
    ExpectSameLibrary(before, doc);
  }
}

TEST_F(LibraryFileTest, ColourCountAndPaletteSizeFieldsAreIgnored) {
  Bytes bytes = LibraryBytes(1, ImageBytes(4, 2, 8));
  // A colour count of 16 and a palette size of -1 still yield the full palette from offset 56 and
  // a normal image.
  PutInt32(bytes, 48, 16);
  PutInt32(bytes, 52, -1);
  bytes[36] = 0xAB;  // the unused bytes may hold anything
  WriteAll(Path("c.zil"), bytes);
  ImageLibrary doc;
  ASSERT_NO_THROW(LoadLibrary(Path("c.zil"), doc, nullptr));
  EXPECT_TRUE(std::equal(doc.Palette.begin(), doc.Palette.end(), bytes.begin() + 56));
  ASSERT_EQ(doc.Count(), 1);
  EXPECT_EQ(doc.At(0).Pixels.size(), 8u);
}

TEST_F(LibraryFileTest, IndexFileBesideLibraryIsReplacedCompletely) {
  // An existing, longer index file is replaced completely.
  WriteAll(Path("a.ZIX"), Bytes(5000, 0xEE));
  // The index of a.zil.zil is a.ZIX, because the name is cut at the first .zil. Its 52 bytes are
  // the header plus one offset.
  ASSERT_NO_THROW(SaveLibrary(Path("a.zil.zil"), MakeLibrary({MakeEntry(4, 4, 0, 0, 1)})));
  const Bytes index = ReadAll(Path("a.ZIX"));
  ASSERT_EQ(index.size(), 52u);
  EXPECT_EQ(Int32At(index, 48), 1080);
}

// Whose index a save would write: another library's only when that library is there and
// is a library, and never the library's own.
TEST_F(LibraryFileTest, AnIndexOfAnotherLibraryIsFound) {
  SaveLibrary(Path("ten.zil"), MakeLibrary({MakeEntry(4, 4, 0, 0, 1)}));
  WriteAll(Path("notes.zil"), Bytes{'h', 'i'});
  WriteAll(Path("notes.ZIX"), Bytes(52, 0));
  const struct {
    const char* saved;
    std::string other;
  } cases[] = {
      {"ten.zil", ""},                       // its own index
      {"ten.zil.old.zil", Path("ten.zil")},  // the index name is cut at the first ".zil"
      {"TEN.zil", ""},                       // TEN.ZIX is another name
      {"notes.zil.zil", ""},                 // notes.zil is no library
      {"fresh.zil", ""},                     // no index there
  };
  // Only ten.zil.old.zil yields a name: saving it would write ten.ZIX, which already belongs to
  // the library ten.zil.
  for (const auto& c : cases) EXPECT_EQ(OtherLibraryOfIndex(Path(c.saved)), c.other) << c.saved;
}

// Records each progress callback as text, so a test can compare the exact sequence of calls.
struct ProgressRecorder : ProgressHooks {
  void ProgressBegin(int min, int max) override {
    calls.push_back("begin " + std::to_string(min) + " " + std::to_string(max));
  }
  void ProgressStep(int delta) override { calls.push_back("step " + std::to_string(delta)); }
  void ProgressEnd() override { calls.push_back("end"); }
  std::vector<std::string> calls;
};

TEST_F(LibraryFileTest, ProgressStepsAfterEveryHundredthImageAndAlwaysEnds) {
  Bytes images;
  // Builds 250 images of 12 bytes each (an 8-byte header and 4 pixels), each with its own fill.
  for (int i = 0; i < 250; ++i) {
    const Bytes image = ImageBytes(4, 1, 4, static_cast<std::uint8_t>(i));
    images.insert(images.end(), image.begin(), image.end());
  }
  // Begin receives 0 and count - 1. 250 images give three steps of 100 before the end call.
  const std::vector<std::string> loaded = {"begin 0 249", "step 100", "step 100", "step 100", "end"};
  ProgressRecorder recorder;
  ImageLibrary doc;
  ASSERT_NO_THROW(LoadLibraryBytes(LibraryBytes(250, images), doc, &recorder));
  EXPECT_EQ(recorder.calls, loaded);
  EXPECT_EQ(doc.Count(), 250);

  // Damaged inside image 150: the gauge is still taken down.
  images.resize(150 * 12 + 10);
  // The buffer was cut to 150 x 12 + 10 bytes, which ends two pixel bytes into image 150. The load
  // therefore fails after two steps, and ProgressEnd must still be called.
  ProgressRecorder damaged;
  ReasonOf([&] { LoadLibraryBytes(LibraryBytes(250, images), doc, &damaged); });
  EXPECT_EQ(damaged.calls, (std::vector<std::string>{"begin 0 249", "step 100", "step 100", "end"}));
  // The failed load left doc holding the 250 images from the earlier successful load.
  EXPECT_EQ(doc.Count(), 250);

  // A wrong title never shows the gauge.
  Bytes wrong = LibraryBytes(250, images);
  wrong[5] = '?';
  ProgressRecorder refused;
  ReasonOf([&] { LoadLibraryBytes(wrong, doc, &refused); });
  // The title is checked before ProgressBegin, so a refused file records no calls.
  EXPECT_TRUE(refused.calls.empty());
}

// An image of an odd width as a file holds it: the bytes past width x height are zero.
ImageEntry OddWidthEntry(int width, int height, int seed) {
  // The pixel buffer reaches past width x height bytes; zeroing that tail matches what a load
  // produces for an odd width, so the libraries compare equal.
  ImageEntry entry = MakeEntry(width, height, 0, 0, seed);
  PixelBuilder pixels(entry.Pixels);
  std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(width) * height, pixels.end(), std::uint8_t{0});
  entry.Pixels = std::move(pixels).Freeze();
  return entry;
}

TEST_F(LibraryFileTest, LargeImagesLoad) {
  // 800 x 600 is the size the old reader's fixed buffer allowed; larger ones load as well.
  // The file is read in pieces of some MiB: images lie across their ends (an odd width
  // too) and one is larger than a piece.
  const ImageLibrary doc =
      MakeLibrary({MakeEntry(800, 600, 0, 0, 1), MakeEntry(1600, 1200, 1, 1, 2), MakeEntry(4, 4, 2, 2, 3),
                   MakeEntry(2048, 1500, 3, 3, 4), MakeEntry(2048, 1500, 4, 4, 5), OddWidthEntry(2047, 1501, 6),
                   MakeEntry(4096, 2400, 6, 6, 7), MakeEntry(8, 2, 7, 7, 8)});
  ASSERT_NO_THROW(SaveLibrary(Path("big.zil"), doc));
  ImageLibrary loaded;
  ASSERT_NO_THROW(LoadLibrary(Path("big.zil"), loaded, nullptr));
  ExpectSameLibrary(doc, loaded);
  ImageLibrary fromMemory;
  // Loading the same file from memory must give the same library as loading it from disk.
  ASSERT_NO_THROW(LoadLibraryBytes(ReadAll(Path("big.zil")), fromMemory, nullptr));
  ExpectSameLibrary(doc, fromMemory);
  // Each image is pixels of its own, whatever memory it was read into.
  std::set<std::uint64_t> identities;
  // Identity tells pixel buffers apart; getting one distinct value per image shows that no two
  // entries share storage.
  for (const ImageEntry& entry : loaded.Entries()) identities.insert(entry.Pixels.Identity());
  EXPECT_EQ(identities.size(), static_cast<std::size_t>(loaded.Count()));
}

TEST_F(LibraryFileTest, OddWidthSurvivesLoadAndSaveByteForByte) {
  Bytes images = ImageBytes(5, 3, 15, 1);
  const Bytes second = ImageBytes(1, 2, 2, 100);
  images.insert(images.end(), second.begin(), second.end());
  const Bytes original = LibraryBytes(2, images);
  WriteAll(Path("odd.zil"), original);

  ImageLibrary doc;
  ASSERT_NO_THROW(LoadLibrary(Path("odd.zil"), doc, nullptr));
  ASSERT_EQ(doc.Count(), 2);
  const PixelBytes& pixels = doc.At(0).Pixels;
  ASSERT_EQ(pixels.size(), 24u);  // 3 rows of 8 bytes
  // Width 5 rounds up to rows of 8 bytes. The file's 15 bytes fill the start of the 24-byte buffer
  // in order, and the remaining 9 bytes are zero.
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + 15, original.begin() + 1088));
  EXPECT_TRUE(std::all_of(pixels.begin() + 15, pixels.end(), [](std::uint8_t b) { return b == 0; }));
  // A 1 x 2 image stored as 2 file bytes loads as 8 bytes.
  EXPECT_EQ(doc.At(1).Pixels.size(), 8u);

  ASSERT_NO_THROW(SaveLibrary(Path("copy.zil"), doc));
  // Saving writes only width x height bytes per image, so the copy is identical to the hand-made
  // file.
  EXPECT_EQ(ReadAll(Path("copy.zil")), original);
}

TEST_F(LibraryFileTest, DamagedFilesAreRefusedAndLeaveDocumentUnchanged) {
  // A good file of 1144 bytes: 1080 bytes of header and palette, then image 0 at 1080 (8 + 32
  // bytes) and image 1 at 1120 (8 + 16 bytes).
  const Bytes good = LibraryBytes(2, [] {
    Bytes images = ImageBytes(8, 4, 32);
    const Bytes second = ImageBytes(4, 4, 16);
    images.insert(images.end(), second.begin(), second.end());
    return images;
  }());
  auto truncated = [&](std::size_t size) {
    return Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
  };
  auto withCount = [&](std::int32_t count) {
    Bytes bytes = good;
    PutInt32(bytes, 44, count);
    return bytes;
  };
  auto withField = [&](std::size_t offset, std::int16_t value) {
    Bytes bytes = good;
    PutInt16(bytes, offset, value);
    return bytes;
  };
  struct Case {
    const char* name;
    Bytes bytes;
    const char* reason;
  };
  // The truncation points follow that layout: 1083 falls inside image 0's header (1080 to 1087)
  // and 1100 inside its pixels (1088 to 1119), while 1122 is image 1's height field. A count of
  // INT32_MAX runs out at image 2's header, and width 32000 asks for 128000 pixel bytes in image
  // 1.
  const Case cases[] = {
      {"empty file", Bytes{}, "empty"},
      {"inside the title", truncated(20), "file ends inside the header"},
      {"inside the header", truncated(50), "file ends inside the header"},
      {"inside the palette", truncated(600), "file ends inside the palette"},
      {"inside an image header", truncated(1083), "file ends inside the header of image 0"},
      {"inside the first pixels", truncated(1100), "file ends inside image 0"},
      {"inside the last pixels", truncated(good.size() - 1), "file ends inside image 1"},
      {"negative width", withField(1080, -8), "image 0 has a negative width"},
      {"negative height", withField(1080 + 40 + 2, -1), "image 1 has a negative height"},
      {"huge count", withCount(INT32_MAX), "file ends inside the header of image 2"},
      {"huge image", withField(1080 + 40, 32000), "file ends inside image 1"},
  };
  const ImageLibrary before = MakeLibrary({MakeEntry(12, 3, 1, 2, 8)}, 21);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(Path("d.zil"), c.bytes);
    ImageLibrary fromFile = before;
    ImageLibrary fromBytes = before;
    const std::string fileReason = ReasonOf([&] { LoadLibrary(Path("d.zil"), fromFile, nullptr); });
    const std::string bytesReason = ReasonOf([&] { LoadLibraryBytes(c.bytes, fromBytes, nullptr); });
    EXPECT_NE(fileReason.find(c.reason), std::string::npos) << fileReason;
    // The file loader and the in-memory loader must give the same reason for the same bytes.
    EXPECT_EQ(fileReason, bytesReason);
    ExpectSameLibrary(before, fromFile);
    ExpectSameLibrary(before, fromBytes);
  }

  ImageLibrary doc = before;
  // The reason for a missing file names the path and ends with the system's error text.
  EXPECT_EQ(ReasonOf([&] { LoadLibrary(Path("missing.zil"), doc, nullptr); }),
            "cannot open " + Path("missing.zil") + ": No such file or directory");
  ExpectSameLibrary(before, doc);
}

TEST_F(LibraryFileTest, NegativeCountLoadsEmptyAndTrailingBytesAreIgnored) {
  // A count of -5 loads no images, but the palette is still read and progress runs from 0 to -1.
  Bytes negative = LibraryBytes(-5, ImageBytes(4, 4, 16));
  ImageLibrary doc = MakeLibrary({MakeEntry(4, 4, 0, 0, 1)}, 40);
  ProgressRecorder recorder;
  ASSERT_NO_THROW(LoadLibraryBytes(negative, doc, &recorder));
  EXPECT_EQ(doc.Count(), 0);
  EXPECT_TRUE(std::equal(doc.Palette.begin(), doc.Palette.end(), negative.begin() + 56));
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"begin 0 -1", "end"}));

  // Older writers left the previous file's tail behind the last image.
  Bytes tail = LibraryBytes(1, ImageBytes(4, 4, 16));
  // Bytes after the last counted image are ignored rather than failing the load.
  tail.insert(tail.end(), 333, 0x5A);
  ASSERT_NO_THROW(LoadLibraryBytes(tail, doc, nullptr));
  EXPECT_EQ(doc.Count(), 1);
}

TEST_F(LibraryFileTest, SaveOverLongerLibraryLeavesNoTailAndKeepsPermissions) {
  // The first save writes a file far longer than the second, so a save that only overwrote in
  // place would leave a tail behind.
  ASSERT_NO_THROW(SaveLibrary(Path("l.zil"), MakeLibrary({MakeEntry(64, 64, 0, 0, 1), MakeEntry(64, 64, 0, 0, 2)})));
  ASSERT_EQ(::chmod(Path("l.zil").c_str(), 0640), 0);
  const ImageLibrary smaller = MakeLibrary({MakeEntry(4, 4, 1, 1, 3)});
  ASSERT_NO_THROW(SaveLibrary(Path("l.zil"), smaller));
  // 1080 + 8 + 16 is one 4 x 4 image with nothing left of the longer earlier file.
  EXPECT_EQ(ReadAll(Path("l.zil")).size(), 1080u + 8 + 16);
  EXPECT_EQ(ReadAll(Path("l.ZIX")).size(), 52u);
  struct stat info {};
  ASSERT_EQ(::stat(Path("l.zil").c_str(), &info), 0);
  // The permission bits set on the old file must survive the file being replaced.
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(Listing(), (std::set<std::string>{"l.zil", "l.ZIX"}));
}

TEST_F(LibraryFileTest, RefusedSavesWriteNothing) {
  ImageEntry shortPixels = MakeEntry(8, 8, 0, 0, 1);
  // Keeps only 63 of the 64 bytes that an 8 x 8 image needs.
  shortPixels.Pixels = PixelBuilder(std::span(shortPixels.Pixels.data(), 63)).Freeze();
  ImageEntry negative = MakeEntry(4, 4, 0, 0, 1);
  negative.Width = -4;
  negative.Height = -4;  // would ask for 16 bytes from a buffer that has none of them
  struct Case {
    const char* name;
    std::string path;
    ImageLibrary doc;
    const char* reason;
  };
  // Each case must be refused before anything is created, which the empty listing after every case
  // checks. The path with a trailing slash names the folder itself, so there is no file name.
  const Case cases[] = {
      {"index path is the library path", Path("x.ZIX"), MakeLibrary({}), "index file"},
      {"missing folder", Path("nowhere/y.zil"), MakeLibrary({}), "nowhere/y.zil: No such file or directory"},
      {"too few pixel bytes", Path("p.zil"), MakeLibrary({MakeEntry(4, 4, 0, 0, 1), shortPixels}),
       "image 1 holds fewer pixel bytes"},
      {"negative size", Path("n.zil"), MakeLibrary({negative}), "image 0 has a negative width"},
      {"a folder in the way", dir_ + "/", MakeLibrary({}), "no file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string reason = ReasonOf([&] { SaveLibrary(c.path, c.doc); });
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_TRUE(Listing().empty());
  }

  // Saving as the name of an existing index file is refused as well, and it stays as it was.
  WriteAll(Path("z.ZIX"), Bytes(10, 1));
  ReasonOf([&] { SaveLibrary(Path("z.ZIX"), MakeLibrary({})); });
  EXPECT_EQ(ReadAll(Path("z.ZIX")), Bytes(10, 1));
}

TEST_F(LibraryFileTest, NoPermissionKeepsOldFiles) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
  std::string reason;
  ASSERT_NO_THROW(SaveLibrary(Path("r.zil"), MakeLibrary({MakeEntry(4, 4, 0, 0, 1)})));
  const Bytes library = ReadAll(Path("r.zil"));
  const Bytes index = ReadAll(Path("r.ZIX"));

  // A read-only library file makes the save fail with the system's permission error.
  ASSERT_EQ(::chmod(Path("r.zil").c_str(), 0444), 0);
  reason = ReasonOf([&] { SaveLibrary(Path("r.zil"), MakeLibrary({})); });
  EXPECT_NE(reason.find("Permission denied"), std::string::npos) << reason;
  ASSERT_EQ(::chmod(Path("r.zil").c_str(), 0644), 0);

  // A read-only folder refuses the save as well.
  ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
  reason = ReasonOf([&] { SaveLibrary(Path("r.zil"), MakeLibrary({})); });
  EXPECT_NE(reason.find("Permission denied"), std::string::npos) << reason;
  // Permissions are restored before the contents are checked, so ReadAll and the folder cleanup
  // can work.
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
  // Neither refused save changed the old files or left anything else behind.
  EXPECT_EQ(ReadAll(Path("r.zil")), library);
  EXPECT_EQ(ReadAll(Path("r.ZIX")), index);
  EXPECT_EQ(Listing(), (std::set<std::string>{"r.zil", "r.ZIX"}));
}

TEST_F(LibraryFileTest, EveryFailingCallLeavesOldFilesAsTheyWere) {
  const ImageLibrary oldDoc = MakeLibrary({MakeEntry(64, 64, 0, 0, 1), MakeEntry(32, 8, 0, 0, 2)}, 1);
  // Enough images that the library file goes out in more than one write.
  ImageLibrary newDoc = MakeLibrary({MakeEntry(2048, 1500, 1, 1, 3), MakeEntry(2048, 1500, 0, 0, 5)}, 2);
  // The 600 small images bring the total to 602, so the index is 48 + 4 x 602 bytes.
  for (int i = 0; i < 600; ++i) newDoc.Append(MakeEntry(4, 2, i, -i, i));
  // Each setup chooses which old files exist and which features FaultyFileSystem reports as
  // unavailable.
  struct Setup {
    const char* name;
    bool oldLibrary;
    bool oldIndex;
    bool noHardLinks;
    bool noUnnamedFiles;
    bool noProc = false;
  };
  const Setup setups[] = {
      {"library and index", true, true, false, false},
      {"library only", true, false, false, false},
      {"no files yet", false, false, false, false},
      {"library and index, no hard links", true, true, true, false},
      {"library and index, named temporary files", true, true, false, true},
      {"no files yet, named temporary files", false, false, false, true},
      {"library and index, no /proc", true, true, false, false, true},
  };
  for (const Setup& setup : setups) {
    SCOPED_TRACE(setup.name);
    // The folder is recreated for each setup so no file from the previous setup remains.
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    if (setup.oldLibrary) {
      ASSERT_NO_THROW(SaveLibrary(Path("f.zil"), oldDoc));
    }
    if (!setup.oldIndex) fs::remove(Path("f.ZIX"));
    // Snapshot of every file's bytes; this is the state any failed save must leave behind.
    std::map<std::string, Bytes> before;
    for (const std::string& name : Listing()) before[name] = ReadAll(Path(name));

    bool saved = false;
    // The failAt-th call through the faulty file system fails. failAt grows until a save succeeds
    // with no injected failure, so every call the save makes is made to fail once. The bound of
    // 200 stops the loop if saves never finish.
    for (int failAt = 1; !saved; ++failAt) {
      SCOPED_TRACE("failing call " + std::to_string(failAt));
      ASSERT_LT(failAt, 200);
      test_support::FaultyFileSystem faulty;
      faulty.failAt = failAt;
      // Alternating ENOSPC and EIO checks that the reason carries whichever error text was
      // injected.
      faulty.error = failAt % 2 == 0 ? ENOSPC : EIO;
      faulty.noHardLinks = setup.noHardLinks;
      faulty.noUnnamedFiles = setup.noUnnamedFiles;
      faulty.noProc = setup.noProc;
      std::string reason;
      try {
        SaveLibrary(Path("f.zil"), newDoc, faulty);
        saved = true;
      } catch (const LibraryFileError& error) {
        reason = error.Reason();
      }
      // calls counts the calls made; reaching failAt means the failure was injected before the
      // save finished.
      const bool failureInjected = faulty.calls >= failAt;
      if (saved) {
        ImageLibrary loaded;
        ASSERT_NO_THROW(LoadLibrary(Path("f.zil"), loaded, nullptr));
        ExpectSameLibrary(newDoc, loaded);
        EXPECT_EQ(ReadAll(Path("f.ZIX")).size(), 48u + 4 * 602);
        // Only keeping the owner and the permission bits, removing a backup, closing the folder,
        // tidying stale files, looking for /proc and the early start of writing to the disk
        // may fail without failing the save: the new files are in place and flushed by then,
        // the tidying is not needed for them, a named temporary file does the work of an
        // unnamed one, or the flush writes what the early start did not.
        const std::set<std::string> tolerated = {"fchown",      "fchmod",        "unlink",        "close folder",
                                                 "list folder", "probe process", "look at /proc", "start writeback"};
        if (failureInjected && tolerated.count(faulty.failedCall) == 0)
          ADD_FAILURE() << "save succeeded although " << faulty.failedCall << " failed";
        // A save with no injected failure ends the loop and must leave exactly the two files.
        if (!failureInjected) {
          EXPECT_EQ(Listing(), (std::set<std::string>{"f.zil", "f.ZIX"}));
        }
        // Continue past a tolerated failure so the calls after it are tried as well.
        if (failureInjected) {
          saved = false;
          fs::remove_all(dir_);
          fs::create_directory(dir_);
          // Restoring the snapshot gives the next failAt the same starting files.
          for (const auto& [name, bytes] : before) WriteAll(Path(name), bytes);
        }
      } else {
        EXPECT_TRUE(failureInjected) << reason;
        EXPECT_NE(reason.find(faulty.error == ENOSPC ? "No space left on device" : "Input/output error"),
                  std::string::npos)
            << reason;
        // The reason must name the folder path as well as the error text.
        EXPECT_NE(reason.find(dir_), std::string::npos) << reason;
        std::map<std::string, Bytes> after;
        for (const std::string& name : Listing()) after[name] = ReadAll(Path(name));
        // A failed save must leave every file exactly as it was before.
        EXPECT_TRUE(after == before) << faulty.failedCall << " failed: " << reason;
      }
    }
  }
}

TEST_F(LibraryFileTest, ShortAndInterruptedWritesAreCompleted) {
  const ImageLibrary doc = MakeLibrary({MakeEntry(100, 100, 1, 1, 3), MakeEntry(8, 8, 2, 2, 4)});
  test_support::FaultyFileSystem pieces;
  // With smallWrites, each write takes only part of the data, so the save must keep writing until
  // everything is out.
  pieces.smallWrites = true;
  ASSERT_NO_THROW(SaveLibrary(Path("s.zil"), doc, pieces));
  ImageLibrary loaded;
  ASSERT_NO_THROW(LoadLibrary(Path("s.zil"), loaded, nullptr));
  ExpectSameLibrary(doc, loaded);
}

}  // namespace
}  // namespace zil
