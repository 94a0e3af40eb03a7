// zil sheet and zil add with a sheet: the sheet's two files, the note on images left out,
// and a library that comes back the same from its sheet.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/library_expectations.h"
#include "zil_program.h"

namespace zil {
namespace {

namespace fs = std::filesystem;
using test_support::MakeEntry;

class SheetCommandTest : public ZilProgramTest {
 protected:
  // A library of images 8 x 4, none (no pixels), 12 x 6 and 4 x 2, with colours whose
  // reserved bytes are 0 as a PNG palette brings them back.
  std::string WriteLibrary() {
    ImageLibrary doc;
    for (std::size_t i = 0; i < kPaletteBytes; ++i) doc.Palette[i] = i % 4 == 3 ? 0 : static_cast<std::uint8_t>(i);
    doc.Append(MakeEntry(8, 4, 3, -4, 1));
    doc.Append(ImageEntry{});
    doc.Append(MakeEntry(12, 6, -6, -6, 2));
    doc.Append(MakeEntry(4, 2, 0, 9, 3));
    SaveLibrary(Path("walk.zil"), doc);
    return Path("walk.zil");
  }
};

TEST_F(SheetCommandTest, SheetAndAddBringTheImagesBack) {
  const std::string lib = WriteLibrary();
  const Outcome sheet = Run({"sheet", lib, Path("walk.png")});
  EXPECT_EQ(sheet.status, 0) << sheet.err;
  EXPECT_TRUE(sheet.out.empty());
  EXPECT_NE(sheet.err.find("note: 1 images without pixels left out of " + Path("walk.png") + ": 1"), std::string::npos)
      << sheet.err;
  ASSERT_TRUE(fs::exists(Path("walk.json")));

  const Outcome add = Run({"add", "--transparent", "0", Path("back.zil"), Path("walk.json")});
  ASSERT_EQ(add.status, 0) << add.err;
  ImageLibrary expected = Load(lib);
  expected.Remove(1);
  test_support::ExpectSameLibrary(Load(Path("back.zil")), expected);
}

TEST_F(SheetCommandTest, RangeAndColumnsChooseTheImagesAndTheGrid) {
  const std::string lib = WriteLibrary();
  ASSERT_EQ(Run({"sheet", lib, "--range", "2-3", Path("two.png"), "--columns", "1"}).status, 0);
  const Outcome info = Run({"add", "--transparent", "0", Path("two.zil"), Path("two.json")});
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_EQ(Run({"info", Path("two.zil")}).out, "images: 2\n0 12 6 -6 -6\n1 4 2 0 9\n");
  EXPECT_NE(Slurp(Path("two.json")).find(R"("size":{"w":12,"h":12})"), std::string::npos) << Slurp(Path("two.json"));
}

TEST_F(SheetCommandTest, RefusalsWriteNothing) {
  EXPECT_NE(Run({"--help"}).out.find("zil sheet LIB OUT.png [--range A-B] [--columns N]"), std::string::npos);
  const std::string lib = WriteLibrary();
  ExpectWrongUse(Run({"sheet", lib}), "missing arguments", "sheet");
  ExpectWrongUse(Run({"sheet", lib, Path("x.png"), "--columns", "0"}), "the column count must be 1 or more", "sheet");
  ExpectFailure(Run({"sheet", lib, Path("x.png"), "--range", "1-1"}), "x.png: no image of 1-1 has pixels");
  ExpectFailure(Run({"sheet", lib, Path("x.png"), "--range", "2-9"}), "walk.zil: range 2-9 goes beyond");
  EXPECT_FALSE(fs::exists(Path("x.png")));
  EXPECT_FALSE(fs::exists(Path("x.json")));

  folder_.Write("bad.json", R"({"frames": [{"filename": "a", "frame": {"x": 0, "y": 0, "w": 4, "h": 4}}],
                               "meta": {"image": "gone.png"}})");
  const std::string before = Slurp(lib);
  ExpectFailure(Run({"add", lib, Path("bad.json")}), "bad.json: its picture: " + Path("gone.png") + ": no such file");
  // A damaged sheet is told as one, not as a picture that cannot be read.
  folder_.Write("cut.json", R"({"frames": [)");
  ExpectFailure(Run({"add", lib, Path("cut.json")}), "cut.json");
  EXPECT_EQ(Run({"add", lib, Path("cut.json")}).err.find("DIB"), std::string::npos);
  EXPECT_EQ(Slurp(lib), before);
}

}  // namespace
}  // namespace zil
