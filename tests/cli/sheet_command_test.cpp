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

// --hash keys the frames by the sheet's name and the image's index; --fps sets how long
// each lasts; either form comes back as the same images.
TEST_F(SheetCommandTest, HashAndFpsShapeTheJsonFile) {
  const std::string lib = WriteLibrary();
  const Outcome sheet = Run({"sheet", lib, Path("walk.png"), "--hash", "--fps", "25"});
  ASSERT_EQ(sheet.status, 0) << sheet.err;
  const std::string json = Slurp(Path("walk.json"));
  EXPECT_TRUE(json.starts_with("{\"frames\": {\n \"walk_000000\": {")) << json;
  EXPECT_NE(json.find("\n \"walk_000003\": {"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("duration":40)"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("anchor":{"x":-0.375,"y":1.0})"), std::string::npos) << json;  // image 0: 3, -4 of 8 x 4
  EXPECT_EQ(json.find("filename"), std::string::npos) << json;

  const Outcome add = Run({"add", "--transparent", "0", Path("back.zil"), Path("walk.json")});
  ASSERT_EQ(add.status, 0) << add.err;
  ImageLibrary expected = Load(lib);
  expected.Remove(1);
  test_support::ExpectSameLibrary(Load(Path("back.zil")), expected);

  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"--fps", "0"}, {"--fps", "1001"}, {"--fps", "ten"}}) {
    ExpectWrongUse(Run({"sheet", lib, Path("x.png"), wrong[0], wrong[1]}), "expected 1 to 1000 frames a second",
                   "sheet");
  }
  ExpectWrongUse(Run({"sheet", lib, Path("x.png"), "--hash", "--hash"}), "--hash given twice", "sheet");
  EXPECT_FALSE(fs::exists(Path("x.png")));
}

// A JSON file that is no sprite sheet is refused as such, not as a picture.
TEST_F(SheetCommandTest, JsonThatIsNoSheetIsRefusedAsNoSheet) {
  const std::string lib = WriteLibrary();
  const std::string before = Slurp(lib);
  for (const char* text : {"[1,2]\n", "{\"a\":1}\n", "12\n"}) {
    SCOPED_TRACE(text);
    folder_.Write("x.json", text);
    const Outcome add = Run({"add", lib, Path("x.json")});
    ExpectFailure(add, Path("x.json") + ": not a sprite sheet");
    EXPECT_EQ(add.err.find("DIB"), std::string::npos) << add.err;
  }
  EXPECT_EQ(Slurp(lib), before);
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
