// zil export --png and zil sheet write PNG files whose index 0 other programs draw
// transparent, and zil add takes them back unchanged with the default transparent index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formats/png/png_file.h"
#include "support/library_expectations.h"
#include "zil_program.h"

namespace zil {
namespace {

using test_support::MakeEntry;

class PngTransparencyCommandTest : public ZilProgramTest {
 protected:
  // Images holding every index, 0, 52 and 252 among them; colours without reserved bytes,
  // as a PNG palette brings them back.
  std::string WriteLibrary() {
    ImageLibrary doc;
    for (std::size_t i = 0; i < kPaletteBytes; ++i) doc.Palette[i] = i % 4 == 3 ? 0 : static_cast<std::uint8_t>(i);
    doc.Append(MakeEntry(16, 16, 7, -44, 0));
    doc.Append(MakeEntry(8, 5, -3, 12, 52));
    SaveLibrary(Path("walk.zil"), doc);
    return Path("walk.zil");
  }

  // Whether the PNG file at `path` makes index 0, and only index 0, transparent.
  static bool OnlyIndexZeroTransparent(const std::string& path) {
    const test_support::Bytes bytes = test_support::ReadAll(path);
    const PngReader reader(bytes);
    if (!reader.ColourAlphas()) return false;
    const auto& alphas = *reader.ColourAlphas();
    for (std::size_t i = 0; i < alphas.size(); ++i)
      if (alphas[i] != (i == 0 ? 0 : 255)) return false;
    return true;
  }
};

TEST_F(PngTransparencyCommandTest, ExportedPngFilesAndSheetsAddBackWithTheDefaultTransparentIndex) {
  const std::string lib = WriteLibrary();
  ASSERT_EQ(Run({"export", "--png", lib, Path("frames")}).status, 0);
  ASSERT_EQ(Run({"sheet", lib, Path("walk.png")}).status, 0);
  const std::vector<std::string> pictures = {Path("frames/000000.png"), Path("frames/000001.png"), Path("walk.png")};
  for (const std::string& picture : pictures) EXPECT_TRUE(OnlyIndexZeroTransparent(picture)) << picture;

  // No --transparent: the default 252 is not applied to pictures that bring their own.
  const Outcome frames = Run({"add", Path("frames.zil"), pictures[0], pictures[1]});
  ASSERT_EQ(frames.status, 0) << frames.err;
  const Outcome sheet = Run({"add", Path("sheet.zil"), Path("walk.json")});
  ASSERT_EQ(sheet.status, 0) << sheet.err;
  const ImageLibrary original = Load(lib);
  test_support::ExpectSameLibrary(Load(Path("frames.zil")), original);
  test_support::ExpectSameLibrary(Load(Path("sheet.zil")), original);
}

}  // namespace
}  // namespace zil
