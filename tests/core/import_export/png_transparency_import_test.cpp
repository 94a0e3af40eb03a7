// Indexed PNG files that say which colours are transparent (a tRNS chunk) bring their own
// transparency: the transparent index is not applied to them, so the PNG files and sheets
// this system writes come back exactly with the default transparent index.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/formats/png/png_file.h"
#include "core/formats/sprite_sheet/sprite_sheet.h"
#include "core/import_export/bitmap_import.h"
#include "core/import_export/image_export.h"
#include "support/library_builders.h"
#include "support/library_expectations.h"
#include "support/png_test_util.h"
#include "support/temp_folder.h"

namespace zil {
namespace {

using test_support::MakeEntry;

// Upright row 0 of an entry, `width` pixels.
std::vector<std::uint8_t> TopRow(const ImageEntry& entry, int width) {
  const std::uint8_t* row = entry.Pixels.data() + static_cast<std::size_t>(entry.Height - 1) * RowStride(entry.Width);
  return std::vector<std::uint8_t>(row, row + width);
}

// The alphas of a tRNS chunk that makes `indexes` fully transparent and the ones before
// them opaque.
std::vector<png_byte> TransparentAt(std::initializer_list<int> indexes) {
  std::vector<png_byte> alphas(static_cast<std::size_t>(std::max(indexes)) + 1, 255);
  for (const int index : indexes) alphas[static_cast<std::size_t>(index)] = 0;
  return alphas;
}

TEST(PngTransparencyImportTest, FullyTransparentColoursBecomeZeroWhateverTheTransparentIndex) {
  const std::vector<std::uint8_t> samples = {0, 1, 2, 3, 5, 52, 252, 255};
  struct Case {
    const char* Name;
    std::vector<png_byte> Alphas;  // of the tRNS chunk's first entries; the rest are opaque
    std::vector<std::uint8_t> Expected;
  };
  const Case cases[] = {
      // As image editors write it: index 0 transparent, every index stays.
      {"index 0", TransparentAt({0}), {0, 1, 2, 3, 5, 52, 252, 255}},
      // Any index may be the transparent one: it becomes 0 and the opaque 0 becomes 52.
      {"index 5", TransparentAt({5}), {52, 1, 2, 3, 0, 52, 252, 255}},
      {"indexes 0 and 252", TransparentAt({0, 252}), {0, 1, 2, 3, 5, 52, 0, 255}},
      {"all opaque", {255, 255}, {52, 1, 2, 3, 5, 52, 252, 255}},
      // Only alpha 0 is transparent; a partly transparent colour keeps its index (drawn
      // opaque), an index 0 that is partly transparent too is moved to 52.
      {"partial alphas", {128, 1, 0, 254}, {52, 1, 0, 3, 5, 52, 252, 255}},
  };
  test_support::TempFolder folder;
  for (const Case& c : cases) {
    testing_png::PngDescription description;
    description.Width = static_cast<int>(samples.size());
    description.Height = 1;
    description.ColourType = PNG_COLOR_TYPE_PALETTE;
    description.Colours.assign(256, png_color{9, 8, 7});
    description.Samples = samples;
    description.ColourAlphas = c.Alphas;
    const std::string path = folder.Path("picture.png");
    ASSERT_TRUE(testing_png::WritePng(path, description)) << c.Name;
    for (const int transparent : {kDefaultTransparentIndex, 0, 5, 300}) {
      SCOPED_TRACE(std::string(c.Name) + ", transparent index " + std::to_string(transparent));
      ImageLibrary doc;
      ImportBitmapFile(doc, path, transparent);
      ASSERT_EQ(doc.Count(), 1);
      EXPECT_EQ(TopRow(doc.At(0), description.Width), c.Expected);
    }
  }
}

// A library holding every index, 0, 52 and 252 among them, at offsets of every sign.
ImageLibrary EveryIndexLibrary() {
  ImageLibrary doc = test_support::MakeLibrary(
      {MakeEntry(16, 16, 7, -44, 0), MakeEntry(8, 3, -32768, 32767, 1), MakeEntry(4, 1, 0, 0, 52)});
  for (std::size_t i = 3; i < kPaletteBytes; i += 4) doc.Palette[i] = 0;  // a PNG has no reserved bytes
  return doc;
}

TEST(PngTransparencyImportTest, ExportedPngFilesComeBackTheSameWithTheDefaultTransparentIndex) {
  const ImageLibrary doc = EveryIndexLibrary();
  test_support::TempFolder folder;
  ExportFolder out(folder.Path("frames"));
  for (int i = 0; i < doc.Count(); ++i) out.WriteImage(i, doc.At(i), doc.Palette, ExportFormat::Png);
  out.Commit();
  ImageLibrary back;
  for (int i = 0; i < doc.Count(); ++i)
    ImportBitmapFile(back, folder.Path("frames/" + ExportFileName(i, ExportFormat::Png)), kDefaultTransparentIndex);
  test_support::ExpectSameLibrary(back, doc);
}

TEST(PngTransparencyImportTest, SpriteSheetsComeBackTheSameWithTheDefaultTransparentIndex) {
  const ImageLibrary doc = EveryIndexLibrary();
  test_support::TempFolder folder;
  WriteSpriteSheet(doc, ImageRange::All(doc), folder.Path("sheet.png"));
  // The sheet's index 0, the space between images too, is transparent to other readers.
  const test_support::Bytes png = test_support::ReadAll(folder.Path("sheet.png"));
  const PngReader reader(png);
  ASSERT_TRUE(reader.ColourAlphas().has_value());
  EXPECT_EQ((*reader.ColourAlphas())[0], 0);
  EXPECT_EQ((*reader.ColourAlphas())[1], 255);

  ImageLibrary back;
  ImportSpriteSheet(back, folder.Path("sheet.json"), kDefaultTransparentIndex);
  test_support::ExpectSameLibrary(back, doc);
}

}  // namespace
}  // namespace zil
