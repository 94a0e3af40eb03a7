/*
 * Checks replacing a run of images with pictures from files. ReplacedImages runs the given import
 * callback on a scratch library for each file and returns placed entries plus a palette; the
 * library passed in is const. The result must match importing the same files at the end of the
 * library, except that each image keeps its old offsets. Runs outside the library, unreadable
 * files and sheets of several frames are refused.
 */
#include "core/edits/replace_images.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/formats/sprite_sheet/sprite_sheet.h"
#include "core/import_export/bitmap_import.h"
#include "core/support/error.h"
#include "support/library_builders.h"
#include "support/picture_files.h"
#include "support/png_test_util.h"
#include "support/temp_folder.h"

namespace zil {
namespace {

using test_support::EntryFromRows;
using test_support::MakeLibrary;
using test_support::SolidEntry;

class ReplaceImagesTest : public ::testing::Test {
 protected:
  // A 5 x 2 indexed bitmap drawing the transparent index 252, index 0 and other colours,
  // with its own colours for the first 6 palette entries.
  std::string IndexedBitmap() {
    // The rows are given top first and hold both 252 and 0, so the way the transparent index and 0
    // are changed can be seen in the result.
    const ImageEntry drawn = EntryFromRows({{252, 0, 3, 4, 5}, {1, 2, 252, 0, 5}}, 0, 0);
    PaletteBytes colours{};
    // Four bytes per palette entry for six entries, so bytes 0 to 23 take the values 200 to 223.
    for (std::size_t i = 0; i < 6 * 4; ++i) colours[i] = static_cast<std::uint8_t>(200 + i);
    const std::string path = folder_.Path("indexed.bmp");
    test_support::WriteBitmapFile8(path, drawn.Width, drawn.Height, drawn.Pixels.data(), RowStride(drawn.Width),
                                   colours);
    return path;
  }

  // A 3 x 2 RGB PNG file of pure colours.
  std::string TrueColourPng() {
    testing_png::PngDescription description;
    description.Width = 3;
    description.Height = 2;
    // Three samples per pixel for six pixels make 18 values.
    description.Samples = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 10, 10, 250, 250, 250, 128, 64, 32};
    const std::string path = folder_.Path("rgb.png");
    EXPECT_TRUE(testing_png::WritePng(path, description));
    return path;
  }

  static ImageReplacement Replace(const ImageLibrary& doc, int first, const std::vector<std::string>& paths,
                                  int transparent = kDefaultTransparentIndex) {
    // The callback imports each path, whether a picture or a sprite sheet, into the scratch
    // library with the given transparent index.
    return ReplacedImages(doc, first, paths, [&](ImageLibrary& scratch, const std::string& path) {
      ImportPictureOrSheet(scratch, path, transparent);
    });
  }

  test_support::TempFolder folder_;
};

TEST_F(ReplaceImagesTest, EachPictureTakesAnImageAsImportWouldKeepingItsOffsets) {
  const ImageLibrary doc = MakeLibrary({SolidEntry(8, 8, 1, 3, 4), SolidEntry(4, 4, 2, -10, 20),
                                        SolidEntry(12, 2, 3, 100, -200), SolidEntry(4, 4, 4, 1, 1)});
  const std::vector<std::string> files = {IndexedBitmap(), TrueColourPng()};
  for (const int transparent : {kDefaultTransparentIndex, 0}) {
    SCOPED_TRACE(transparent);
    // The model: importing the same files one after the other at the end of the library.
    ImageLibrary imported = doc;
    for (const std::string& file : files) ImportBitmapFile(imported, file, transparent);

    const ImageReplacement replacement = Replace(doc, 1, files, transparent);
    ASSERT_EQ(replacement.Changed.size(), 2u);
    for (std::size_t k = 0; k < files.size(); ++k) {
      const PlacedEntry& placed = replacement.Changed[k];
      // File k is found at doc.Count() + k in the model and replaces image 1 + k.
      const ImageEntry& expected = imported.At(doc.Count() + static_cast<int>(k));
      const ImageEntry& old = doc.At(1 + static_cast<int>(k));
      EXPECT_EQ(placed.Position, 1 + static_cast<int>(k));
      EXPECT_EQ(placed.Entry.Width, expected.Width);
      EXPECT_EQ(placed.Entry.Height, expected.Height);
      // Offsets come from the image being replaced, not from the import.
      EXPECT_EQ(placed.Entry.PX, old.PX);
      EXPECT_EQ(placed.Entry.PY, old.PY);
      ASSERT_EQ(placed.Entry.PixelSize(), expected.PixelSize());
      EXPECT_EQ(std::memcmp(placed.Entry.Pixels.data(), expected.Pixels.data(), expected.PixelSize()), 0);
    }
    // The palette returned must equal the model library's palette after both imports.
    EXPECT_EQ(replacement.Palette, imported.Palette);
  }
  // The substitution itself, once: 252 became 0 and 0 became 52.
  const ImageReplacement substituted = Replace(doc, 0, {files[0]});
  const ImageEntry& bitmap = substituted.Changed[0].Entry;
  // RowStride(width) is the start of the second stored row; rows are stored bottom first, so this
  // is the top row of the picture.
  EXPECT_EQ(bitmap.Pixels[static_cast<std::size_t>(RowStride(bitmap.Width))], 0);       // top left, was 252
  EXPECT_EQ(bitmap.Pixels[static_cast<std::size_t>(RowStride(bitmap.Width)) + 1], 52);  // was 0
}

TEST_F(ReplaceImagesTest, RefusesARunOutsideTheLibraryOrAnUnreadableFileNamingIt) {
  const ImageLibrary doc = MakeLibrary({SolidEntry(4, 4), SolidEntry(4, 4)});
  const std::string bitmap = IndexedBitmap();
  struct Case {
    int first;
    std::vector<std::string> files;
    std::string mention;
  };
  const std::vector<Case> cases = {
      {1, {bitmap, bitmap}, "image 2: past the last image"},
      {2, {bitmap}, "image 2: no such image"},
      {-1, {bitmap}, "image -1: no such image"},
      {0, {bitmap, folder_.Path("gone.png")}, "gone.png"},
  };
  for (const Case& c : cases) {
    try {
      Replace(doc, c.first, c.files);
      ADD_FAILURE() << c.mention;
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find(c.mention), std::string::npos) << error.what();
    }
  }
}

TEST_F(ReplaceImagesTest, ASheetOfManyFramesCannotReplaceOneImage) {
  ImageLibrary doc = MakeLibrary({SolidEntry(4, 4, 1, 5, 6), SolidEntry(4, 2, 2, 7, 8), SolidEntry(4, 4)});
  const std::string sheet = folder_.Path("sheet.png");
  // The sheet holds images 0 and 1, so it has two frames.
  WriteSpriteSheet(doc, ImageRange{0, 1}, sheet);
  EXPECT_THROW(
      {
        try {
          Replace(doc, 2, {SpriteSheetJsonPath(sheet)});
        } catch (const Error& error) {
          EXPECT_NE(std::string(error.what()).find("a sprite sheet cannot replace one image"), std::string::npos);
          throw;
        }
      },
      Error);

  const std::string single = folder_.Path("single.png");
  // A sheet of image 1 alone replaces image 2. Height 2 comes from the frame, while PX 0 is kept
  // from image 2 rather than taken as the frame's 7.
  WriteSpriteSheet(doc, ImageRange{1, 1}, single);
  const ImageReplacement replacement = Replace(doc, 2, {SpriteSheetJsonPath(single)});
  EXPECT_EQ(replacement.Changed.at(0).Entry.Height, 2);
  EXPECT_EQ(replacement.Changed.at(0).Entry.PX, 0);
}

}  // namespace
}  // namespace zil
