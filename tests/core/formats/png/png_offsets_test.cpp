// Offsets in PNG files: written into a grAb chunk after PLTE (x = -PX, y = -PY), read back
// by import wherever the chunk lies before IEND, and images without pixels left out of PNG
// exports.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/formats/png/png_file.h"
#include "core/import_export/bitmap_import.h"
#include "core/import_export/image_export.h"
#include "support/library_builders.h"
#include "support/temp_folder.h"

namespace zil {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads four bytes as a big-endian unsigned number, the byte order PNG uses for chunk lengths and
// CRCs.
std::uint32_t BE32(const std::uint8_t* at) {
  return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

// Appends value as four big-endian bytes, highest first; 44 gives 0 0 0 44.
void PutBE32(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

struct Chunk {
  std::string Type;
  Bytes Data;
};

// The chunks of a PNG file, in order.
std::vector<Chunk> Chunks(const Bytes& png) {
  std::vector<Chunk> chunks;
  // Skips the 8-byte signature. Each chunk then takes 12 + length bytes (length, type, data, CRC).
  // The CRC is not checked, and the walk stops once fewer than 12 bytes remain.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = BE32(png.data() + at);
    chunks.push_back({std::string(reinterpret_cast<const char*>(png.data() + at + 4), 4),
                      Bytes(png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                            png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length))});
    at += 12 + length;
  }
  return chunks;
}

// Tells WithChunk where to splice the extra chunk; the two WrongChecksum variants also flip the
// lowest bit of its CRC.
enum class Placement {
  BeforePixels,
  BeforePixelsWithWrongChecksum,
  AfterPixels,
  AfterPixelsWithWrongChecksum,
  AfterEnd,
  BeforeHeader
};

// Where a chunk of `png` starts whose type is `type`.
std::size_t ChunkStart(const Bytes& png, const char* type) {
  std::size_t at = 8;
  while (std::memcmp(png.data() + at + 4, type, 4) != 0) at += 12 + BE32(png.data() + at);
  return at;
}

// `png` with a chunk of `type` and `data` (and its CRC) put in right before the first IDAT,
// right before IEND, after IEND, or, out of order, before IHDR.
Bytes WithChunk(const Bytes& png, const char* type, const Bytes& data, Placement placement = Placement::BeforePixels) {
  // at stays 8, just past the signature, for BeforeHeader. AfterPixels inserts right before IEND,
  // and AfterEnd appends after the last byte.
  std::size_t at = 8;
  switch (placement) {
    case Placement::BeforePixels:
    case Placement::BeforePixelsWithWrongChecksum: at = ChunkStart(png, "IDAT"); break;
    case Placement::AfterPixels:
    case Placement::AfterPixelsWithWrongChecksum: at = ChunkStart(png, "IEND"); break;
    case Placement::AfterEnd: at = png.size(); break;
    case Placement::BeforeHeader: break;
  }
  Bytes chunk;
  PutBE32(chunk, static_cast<std::uint32_t>(data.size()));
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  // The CRC covers the type and data but not the length field, hence the skip over the first 4
  // bytes.
  auto checksum = static_cast<std::uint32_t>(::crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4)));
  if (placement == Placement::BeforePixelsWithWrongChecksum || placement == Placement::AfterPixelsWithWrongChecksum)
    checksum ^= 1;
  PutBE32(chunk, checksum);
  // Splices the bytes before at, then the new chunk, then the rest unchanged.
  Bytes out(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(at));
  out.insert(out.end(), chunk.begin(), chunk.end());
  out.insert(out.end(), png.begin() + static_cast<std::ptrdiff_t>(at), png.end());
  return out;
}

// Builds two big-endian 32-bit values in two's complement, x then y; -7 becomes FF FF FF F9.
Bytes GrabData(std::int32_t x, std::int32_t y) {
  Bytes data;
  PutBE32(data, static_cast<std::uint32_t>(x));
  PutBE32(data, static_cast<std::uint32_t>(y));
  return data;
}

const ImageEntry kSprite = test_support::EntryFromRows({{1, 2, 3}, {4, 5, 6}}, 0, 0);

// Encodes kSprite's 3 x 2 pixels as an 8-bit picture with a pattern palette. With grab the encoder
// adds a grAb chunk; without it there is none.
Bytes SpritePng(std::optional<PngGrab> grab = std::nullopt) {
  const PaletteBytes palette = test_support::PatternPalette(13, 3);
  return EncodePng8(3, 2, kSprite.Pixels.data(), RowStride(4), palette, grab);
}

// x = -7 is stored as FF FF FF F9 and y = 44 as 0 0 0 44. The chunk sits after PLTE and tRNS and
// before IDAT, and the reader gives the same pair back.
TEST(PngOffsetsTest, GrabChunkIsWrittenAfterThePaletteAndReadBack) {
  const Bytes png = SpritePng(PngGrab{-7, 44});
  std::vector<std::string> order;
  for (const Chunk& chunk : Chunks(png)) {
    order.push_back(chunk.Type);
    if (chunk.Type == "grAb") {
      EXPECT_EQ(chunk.Data, (Bytes{0xFF, 0xFF, 0xFF, 0xF9, 0, 0, 0, 44}));
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"IHDR", "PLTE", "tRNS", "grAb", "IDAT", "IEND"}));
  PngReader reader(png);
  EXPECT_EQ(reader.Grab(), (PngGrab{-7, 44}));

  const Bytes plain = SpritePng();
  for (const Chunk& chunk : Chunks(plain)) EXPECT_NE(chunk.Type, "grAb");
  EXPECT_FALSE(PngReader(plain).Grab().has_value());
}

// Import sets PX = -x and PY = -y: (-7, 44) gives 7, -44, and (32768, -32767) gives -32768, 32767,
// the ends of the 16-bit range. x = -32768 or y = 40000 would need 32768 or -40000, so those files
// are refused. Without a usable chunk the image gets kImportedPX and kImportedPY.
TEST(PngOffsetsTest, ImportTakesTheOffsetsOfTheGrabChunk) {
  struct Case {
    const char* Name;
    std::optional<Bytes> Grab;
    std::int16_t PX, PY;
    const char* Refusal;  // a part of the message, or null
    Placement Where = Placement::BeforePixels;
    std::optional<Bytes> LaterGrab = std::nullopt;  // a second grAb chunk, after the pixels
  };
  const Case cases[] = {
      {"none", std::nullopt, kImportedPX, kImportedPY, nullptr},
      {"plain", GrabData(-7, 44), 7, -44, nullptr},
      {"extremes", GrabData(32768, -32767), -32768, 32767, nullptr},
      {"x too small", GrabData(-32768, 0), 0, 0, "the grAb offsets -32768, 0 do not fit"},
      {"y too large", GrabData(0, 40000), 0, 0, "the grAb offsets 0, 40000 do not fit"},
      {"short chunk", Bytes{0, 0, 0, 1}, 0, 0, "damaged"},
      // A chunk that fails its checksum is dropped, as libpng drops other such chunks.
      {"wrong checksum", GrabData(-7, 44), kImportedPX, kImportedPY, nullptr, Placement::BeforePixelsWithWrongChecksum},
      {"before the header", GrabData(-7, 44), 0, 0, "its first chunk is not the IHDR chunk", Placement::BeforeHeader},
      // Tools that add the chunk to a finished picture append it after the pixels.
      {"after the pixels", GrabData(-7, 44), 7, -44, nullptr, Placement::AfterPixels},
      {"after the pixels, wrong checksum", GrabData(-7, 44), kImportedPX, kImportedPY, nullptr,
       Placement::AfterPixelsWithWrongChecksum},
      {"short chunk after the pixels", Bytes{0, 0, 0, 1}, 0, 0, "damaged", Placement::AfterPixels},
      {"after the end", GrabData(-7, 44), kImportedPX, kImportedPY, nullptr, Placement::AfterEnd},
      // Of two chunks the first counts; one dropped for its checksum leaves the other.
      {"two", GrabData(-1, -2), 1, 2, nullptr, Placement::BeforePixels, GrabData(-7, 44)},
      {"two, the first dropped", GrabData(-1, -2), 7, -44, nullptr, Placement::BeforePixelsWithWrongChecksum,
       GrabData(-7, 44)},
  };
  test_support::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Bytes png = c.Grab ? WithChunk(SpritePng(), "grAb", *c.Grab, c.Where) : SpritePng();
    // The second chunk also goes right before IEND, which places it after the first whatever the
    // first one's placement was.
    if (c.LaterGrab) png = WithChunk(png, "grAb", *c.LaterGrab, Placement::AfterPixels);
    const std::string path = folder.Write(std::string(c.Name) + ".png", png);
    ImageLibrary doc;
    // A refusal must start with the file's path, contain the expected fragment and add no image.
    if (c.Refusal != nullptr) {
      try {
        ImportBitmapFile(doc, path, 0);
        ADD_FAILURE() << "accepted";
      } catch (const ImportError& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with(path + ": ")) << error.what();
        EXPECT_NE(std::string(error.what()).find(c.Refusal), std::string::npos) << error.what();
      }
      EXPECT_EQ(doc.Count(), 0);
      continue;
    }
    // Accepted files give exactly one image, with the sprite's pixels unchanged and the traced
    // offsets.
    ImportBitmapFile(doc, path, 0);
    ASSERT_EQ(doc.Count(), 1);
    EXPECT_EQ(doc.At(0).PX, c.PX);
    EXPECT_EQ(doc.At(0).PY, c.PY);
    EXPECT_EQ(doc.At(0).Pixels, kSprite.Pixels);
  }
}

// Entries 1 (a default ImageEntry) and 3 (built from no rows) have no pixels, so only images 0 and
// 2 get PNG files, named after their indexes. LeftOutMessage says image or images to match the
// count and is empty when none are left out.
TEST(PngOffsetsTest, PngExportLeavesOutImagesWithoutPixels) {
  test_support::TempFolder folder;
  const ImageLibrary doc = test_support::MakeLibrary(
      {kSprite, ImageEntry{}, test_support::EntryFromRows({{7}}, 3, -9), test_support::EntryFromRows({}, 1, 1)});
  {
    ExportFolder out(folder.Path("png"));
    for (int i = 0; i < doc.Count(); ++i) out.WriteImage(i, doc.At(i), doc.Palette, ExportFormat::Png);
    out.Commit();
    EXPECT_EQ(out.LeftOut(), (std::vector<int>{1, 3}));
    EXPECT_EQ(LeftOutMessage(out.LeftOut()), "Left out images 1, 3: an image without pixels has no PNG file.");
  }
  EXPECT_EQ(LeftOutMessage({4}), "Left out image 4: an image without pixels has no PNG file.");
  EXPECT_EQ(LeftOutMessage({}), "");
  std::vector<std::string> names;
  for (const auto& file : std::filesystem::directory_iterator(folder.Path("png")))
    names.push_back(file.path().filename().string());
  // directory_iterator gives no fixed order, so the names are sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"000000.png", "000002.png"}));

  // Bitmaps still take every image, the empty ones as 0 x 0 pixels.
  ExportFolder bitmaps(folder.Path("bmp"));
  // The BMP path writes all four images, 000001.bmp included.
  for (int i = 0; i < doc.Count(); ++i) bitmaps.WriteImage(i, doc.At(i), doc.Palette, ExportFormat::Bmp);
  bitmaps.Commit();
  EXPECT_TRUE(bitmaps.LeftOut().empty());
  EXPECT_TRUE(std::filesystem::exists(folder.Path("bmp/000001.bmp")));
}

}  // namespace
}  // namespace zil
