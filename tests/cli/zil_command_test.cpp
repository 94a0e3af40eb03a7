// Runs the zil program as a script would and checks its output, exit status and files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/formats/library/library_file.h"
#include "support/library_builders.h"
#include "support/temp_folder.h"
#include "zil_program.h"

namespace zil {
namespace {

namespace fs = std::filesystem;

// An empty fixture, giving these tests their own suite name over the shared helpers.
class ZilCommandTest : public ZilProgramTest {};

TEST_F(ZilCommandTest, HelpListsEveryCommand) {
  const Outcome outcome = Run({"--help"});
  EXPECT_EQ(outcome.status, 0);
  for (const char* word :
       {"zil new", "zil info", "zil add", "--transparent", "zil palette", "zil copy", "zil export", "--png", "PNG",
        "zil offsets", "--anchor", "zil trim", "zil flip", "zil gif", "zil sheet", "zil remap", "--export"}) {
    EXPECT_NE(outcome.out.find(word), std::string::npos) << word;
  }
  ExpectWrongUse(Run({"frobnicate"}), "unknown command 'frobnicate'");
  ExpectWrongUse(Run({"new"}), "missing arguments", "new");
}

TEST_F(ZilCommandTest, NewWritesAnEmptyLibraryAndIndex) {
  ASSERT_EQ(Run({"new", Path("hero.zil")}).status, 0);
  // An empty library and its index have these fixed sizes; new writes both files.
  EXPECT_EQ(fs::file_size(Path("hero.zil")), 1080u);
  EXPECT_EQ(fs::file_size(Path("hero.ZIX")), 48u);
  const Outcome info = Run({"info", Path("hero.zil")});
  EXPECT_EQ(info.status, 0);
  EXPECT_EQ(info.out, "images: 0\n");
}

TEST_F(ZilCommandTest, AddImportsInOrderAndInfoListsThem) {
  const std::string lib = Path("walk.zil");
  // The library does not exist yet, so add creates it.
  ASSERT_EQ(Run({"add", lib, Corpus("g/pal8.bmp"), Corpus("g/pal4.bmp")}).status, 0);
  ASSERT_EQ(Run({"add", "--transparent", "0", lib, Corpus("g/pal1.bmp")}).status, 0);
  const Outcome info = Run({"info", lib});
  EXPECT_EQ(info.status, 0);
  // Images are listed as INDEX WIDTH HEIGHT PX PY in the order the pictures were given across both
  // adds.
  EXPECT_EQ(info.out, "images: 3\n0 128 64 7 -44\n1 128 64 7 -44\n2 128 64 7 -44\n");
}

TEST_F(ZilCommandTest, FailedAddSavesNothing) {
  const std::string lib = Path("keep.zil");
  ASSERT_EQ(Run({"add", lib, Corpus("g/pal8.bmp")}).status, 0);
  const std::string before = Slurp(lib);
  const std::string index = Slurp(Path("keep.ZIX"));

  // One unreadable picture refuses the whole add, so pal4.bmp, read before it, is not added
  // either.
  ExpectFailure(Run({"add", lib, Corpus("g/pal4.bmp"), Corpus("q/rgba64.bmp")}), "rgba64.bmp");
  ExpectFailure(Run({"add", lib, Corpus("b/badheadersize.bmp")}), "DIB is invalid");
  ExpectFailure(Run({"add", lib, Path("missing.bmp")}), "missing.bmp");
  // A device is refused before it is read, not read for seconds until it seems too long.
  ExpectFailure(Run({"add", lib, "/dev/zero"}), "Cannot open file /dev/zero");
  ExpectWrongUse(Run({"add", "--transparent", "x", lib, Corpus("g/pal8.bmp")}), "is not an integer: x", "add");
  // The transparent index must lie in 0 to 255, so 256 is a wrong use, not failed work.
  ExpectWrongUse(Run({"add", "--transparent", "256", lib, Corpus("g/pal8.bmp")}), "0 to 255: 256", "add");
  EXPECT_EQ(Slurp(lib), before);
  EXPECT_EQ(Slurp(Path("keep.ZIX")), index);

  std::ofstream(Path("cut.png"), std::ios::binary) << "\x89PNG\r\n\x1a\n";  // the signature alone
  // The bitmap before the cut PNG reads fine, yet the new library is not created at all.
  ExpectFailure(Run({"add", Path("new.zil"), Corpus("g/rgb24.bmp"), Path("cut.png")}), "cut.png");
  EXPECT_FALSE(fs::exists(Path("new.zil")));
}

TEST_F(ZilCommandTest, PaletteReadsTheTextOrSaysItCannot) {
  const std::string lib = Path("p.zil");
  ASSERT_EQ(Run({"new", lib}).status, 0);
  // One colour, 255 128 0, is given as red green blue. Entries 0, 1 and 2 hold blue, green and
  // red, so they read 0, 128 and 255.
  std::ofstream(Path("red.pal")) << "JASC-PAL\n0100\n256\n255 128 0\n";
  ASSERT_EQ(Run({"palette", lib, Path("red.pal")}).status, 0);
  const ImageLibrary doc = Load(lib);
  EXPECT_EQ(doc.Palette[0], 0);
  EXPECT_EQ(doc.Palette[1], 128);
  EXPECT_EQ(doc.Palette[2], 255);

  const std::string before = Slurp(lib);
  // A folder passed as a palette is refused with this message.
  ExpectFailure(Run({"palette", lib, folder_.Root()}), folder_.Root() + "은 인식할 수 없는 파일 입니다.");
  std::ofstream(Path("bad.gpl")) << "GIMP Palette\n# two colours\n1 2 3\n4 5\n";
  ExpectFailure(Run({"palette", lib, Path("bad.gpl")}), Path("bad.gpl") + ": line 4");
  EXPECT_EQ(Slurp(lib), before);

  // A palette larger than 256 colours gives its first 256 and a note.
  std::ofstream many(Path("many.gpl"));
  many << "GIMP Palette\n";
  // The third value of each line is blue, set to i % 256. Colour 255 gets blue 255, and the 257th
  // line, with blue 0, is dropped.
  for (int i = 0; i < 257; ++i) many << "9 9 " << i % 256 << "\n";
  many.close();
  const Outcome outcome = Run({"palette", lib, Path("many.gpl")});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err,
            "zil: note: " + Path("many.gpl") + ": the GIMP palette has 257 colours; the first 256 are read\n");
  // Byte 0 of colour 255 is its blue, 255, so the last colour read is the 256th line and not the
  // 257th.
  EXPECT_EQ(Load(lib).Palette[255 * 4], 255);
}

TEST_F(ZilCommandTest, PaletteExportWritesWhatPaletteReadsBack) {
  const std::string lib = Path("p.zil");
  ASSERT_EQ(Run({"add", lib, Corpus("g/pal8.bmp")}).status, 0);
  const ImageLibrary original = Load(lib);
  // The uppercase .GPL shows the export format is found from the extension regardless of its case.
  for (const std::string name : {"out.pal", "out.GPL", "out.act"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Run({"palette", "--export", lib, Path(name)}).status, 0);
    const std::string other = Path("other-" + name + ".zil");
    ASSERT_EQ(Run({"new", other}).status, 0);
    ASSERT_EQ(Run({"palette", other, Path(name)}).status, 0);
    EXPECT_EQ(Load(other).Palette, original.Palette);
  }
  // An unknown extension is refused before anything is written.
  ExpectFailure(Run({"palette", "--export", lib, Path("out.txt2")}),
                Path("out.txt2") + ": unknown palette format (use .pal, .gpl or .act)");
  EXPECT_FALSE(fs::exists(Path("out.txt2")));
  ExpectWrongUse(Run({"palette", "--export", lib}), "missing arguments", "palette");
}

TEST_F(ZilCommandTest, RemapRedrawsTheImagesInTheNewColours) {
  // Colour 1 red, 2 green, 3 blue; the new palette swaps red and blue and drops green,
  // whose nearest new colour is then its own dark green at 4.
  const std::string lib = Path("r.zil");
  // One row of four pixels using colours 0 to 3, with offsets 5, -6.
  ImageLibrary doc = test_support::MakeLibrary({test_support::EntryFromRows({{0, 1, 2, 3}}, 5, -6)});
  // Colours take four bytes each: blue at index*4, then green and red. The fourth byte stays as
  // fill(0) left it.
  const auto setColour = [](PaletteBytes& palette, int index, int red, int green, int blue) {
    palette[static_cast<std::size_t>(index) * 4 + 2] = static_cast<std::uint8_t>(red);
    palette[static_cast<std::size_t>(index) * 4 + 1] = static_cast<std::uint8_t>(green);
    palette[static_cast<std::size_t>(index) * 4] = static_cast<std::uint8_t>(blue);
  };
  doc.Palette.fill(0);
  setColour(doc.Palette, 1, 255, 0, 0);
  setColour(doc.Palette, 2, 0, 255, 0);
  setColour(doc.Palette, 3, 0, 0, 255);
  setColour(doc.Palette, 4, 0, 200, 0);
  SaveLibrary(lib, doc);
  // The file gives colours 0 to 3 only. Colour 4 keeps its dark green, which is why green has a
  // near match there.
  std::ofstream(Path("new.gpl")) << "GIMP Palette\n0 0 0\n0 0 255\n9 9 9\n255 0 0\n";
  const Outcome outcome = Run({"remap", lib, Path("new.gpl")});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "remapped 1 images\n");
  const ImageLibrary back = Load(lib);
  // Black 0 stays 0, red 1 goes to 3, green 2 to 4 and blue 3 to 1.
  EXPECT_EQ(back.At(0).Pixels, test_support::EntryFromRows({{0, 3, 4, 1}}, 5, -6).Pixels);
  EXPECT_EQ(back.At(0).PX, 5);
  EXPECT_EQ(back.At(0).PY, -6);
  // Colour 2's green byte is now the 9 of the new grey, so the palette itself was replaced and not
  // only the pixels.
  EXPECT_EQ(back.Palette[2 * 4 + 1], 9);

  const std::string before = Slurp(lib);
  ExpectFailure(Run({"remap", lib, Path("missing.gpl")}), "missing.gpl");
  ExpectWrongUse(Run({"remap", lib}), "missing arguments", "remap");
  EXPECT_EQ(Slurp(lib), before);
}

TEST_F(ZilCommandTest, CopyWritesTheSameBytes) {
  const std::string lib = Path("src.zil");
  // Two images, so the byte compare covers more than the palette.
  ASSERT_EQ(Run({"add", lib, Corpus("g/pal8.bmp"), Corpus("g/pal8w126.bmp")}).status, 0);
  ASSERT_EQ(Run({"copy", lib, Path("dst.zil")}).status, 0);
  EXPECT_EQ(Slurp(Path("dst.zil")), Slurp(lib));
  EXPECT_EQ(Slurp(Path("dst.ZIX")), Slurp(Path("src.ZIX")));
  // A missing source writes no destination.
  ExpectFailure(Run({"copy", Path("none.zil"), Path("x.zil")}), "none.zil");
  EXPECT_FALSE(fs::exists(Path("x.zil")));
}

// A save whose index file is another library's is refused, leaving every file as it was,
// unless `zil --force` says to replace it.
TEST_F(ZilCommandTest, AnotherLibrarysIndexIsReplacedOnlyWithForce) {
  const std::string ten = Path("ten.zil");
  ASSERT_EQ(Run({"add", ten, Corpus("g/pal8.bmp")}).status, 0);
  const std::string index = Slurp(Path("ten.ZIX"));
  // The destination name is chosen so that its index would be a file that already indexes ten.zil.
  // The copy is refused and ten.ZIX is untouched.
  ExpectFailure(Run({"copy", ten, Path("ten.zil.old.zil")}), "is the index of");
  EXPECT_EQ(Slurp(Path("ten.ZIX")), index);
  EXPECT_FALSE(fs::exists(Path("ten.zil.old.zil")));
  // --force is a program option and goes before the command.
  ASSERT_EQ(Run({"--force", "copy", ten, Path("ten.zil.old.zil")}).status, 0);
  EXPECT_TRUE(fs::exists(Path("ten.zil.old.zil")));
  ASSERT_EQ(Run({"add", ten, Corpus("g/pal8.bmp")}).status, 0) << "its own index is no other's";
}

TEST_F(ZilCommandTest, ExportedImagesAddBackWithTheSamePixels) {
  // Paletted and true-colour pictures, and an image without pixels (from a file of 0 bytes).
  const std::string lib = Path("round.zil");
  std::ofstream(Path("empty.bmp")).close();
  ASSERT_EQ(Run({"add", lib, Corpus("g/pal8.bmp"), Corpus("g/pal4rle.bmp"), Corpus("g/pal8nonsquare.bmp"),
                 Corpus("g/rgb24.bmp"), Path("empty.bmp")})
                .status,
            0);
  // Offsets at the ends of their range, which PNG files keep (negated) in their grAb chunk.
  ASSERT_EQ(Run({"offsets", lib, "--range", "0-0", "--set", "32767", "-32768"}).status, 0);
  ASSERT_EQ(Run({"offsets", lib, "--range", "1-1", "--set", "-5", "300"}).status, 0);
  const ImageLibrary original = Load(lib);
  ASSERT_EQ(original.Count(), 5);
  for (const std::string format : {"bmp", "png"}) {
    SCOPED_TRACE(format);
    const bool png = format == "png";
    const std::string folder = Path("frames-" + format);
    std::vector<std::string> args = {"export", lib, folder};
    // --png goes right after the command, before the library.
    if (png) args.insert(args.begin() + 1, "--png");
    const Outcome exported = Run(args);
    ASSERT_EQ(exported.status, 0);
    // The image without pixels has no PNG file: it is left out, and said so.
    const int written = png ? original.Count() - 1 : original.Count();
    EXPECT_EQ(exported.err, png ? "zil: note: Left out image 4: an image without pixels has no PNG file.\n" : "");
    EXPECT_FALSE(png && fs::exists(folder + "/000004.png"));
    std::vector<std::string> add = {"add", "--transparent", "0", Path("back-" + format + ".zil")};
    for (int i = 0; i < written; ++i) {
      // Names are six digits with the index last, such as "000003.bmp". This works only while i
      // stays below 10, as it does here with at most 5.
      const std::string file = folder + "/00000" + std::to_string(i) + "." + format;
      EXPECT_TRUE(fs::exists(file)) << file;
      add.push_back(file);
    }
    // The folder must hold exactly the written files and nothing else.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), written);
    if (png) {
      // Bytes 1 to 3 of a PNG file's signature spell "PNG".
      EXPECT_EQ(Slurp(folder + "/000000.png").substr(1, 3), "PNG");
    }

    ASSERT_EQ(Run(add).status, 0);
    // add[3] is the new library's path, after "add", "--transparent" and "0".
    const ImageLibrary back = Load(add[3]);
    ASSERT_EQ(back.Count(), written);
    // PNG colours have no fourth byte; the corpus colours have it 0 as well.
    EXPECT_EQ(back.Palette, original.Palette);
    for (int i = 0; i < written; ++i) {
      EXPECT_EQ(back.At(i).Width, original.At(i).Width) << i;
      EXPECT_EQ(back.At(i).Height, original.At(i).Height) << i;
      EXPECT_EQ(back.At(i).Pixels, original.At(i).Pixels) << i;
      // Offsets are compared only for PNG, which carries them; the BMP round trip checks size,
      // pixels and palette.
      if (png) {
        EXPECT_EQ(back.At(i).PX, original.At(i).PX) << i;
        EXPECT_EQ(back.At(i).PY, original.At(i).PY) << i;
      }
    }
  }
  ExpectFailure(Run({"export", Path("none.zil"), Path("out")}), "none.zil");
  ExpectWrongUse(Run({"export", "--png", lib}), "missing arguments", "export");
  EXPECT_FALSE(fs::exists(Path("out")));
}

TEST_F(ZilCommandTest, AddTakesPngFiles) {
  // A PNG written by export, renamed: told by its content.
  const std::string lib = Path("one.zil");
  ASSERT_EQ(Run({"add", lib, Corpus("g/pal8.bmp")}).status, 0);
  ASSERT_EQ(Run({"export", "--png", lib, Path("out")}).status, 0);
  // A .bmp name on PNG content must still be read as PNG, so the format is told from the bytes.
  fs::rename(Path("out/000000.png"), Path("out/picture.bmp"));
  ASSERT_EQ(Run({"add", "--transparent", "0", lib, Path("out/picture.bmp")}).status, 0);
  const ImageLibrary doc = Load(lib);
  ASSERT_EQ(doc.Count(), 2);
  EXPECT_EQ(doc.At(1).Pixels, doc.At(0).Pixels);
}

// A library of three sprites with transparent borders, saved at `path`.
void WriteSprites(const std::string& path, int firstPX = 7) {
  using test_support::EntryFromRows;
  // Image 0 draws colour 3 at (1,1), (2,1) and (2,2); image 1 draws 9 only at column 7, row 1;
  // image 2 draws nothing.
  const ImageLibrary doc = test_support::MakeLibrary({
      EntryFromRows({{0, 0, 0, 0, 0}, {0, 3, 3, 0, 0}, {0, 0, 3, 0, 0}}, firstPX, -2),  // 5 x 3
      EntryFromRows({{0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 9}}, -4, 10),      // 8 x 2
      EntryFromRows({{0, 0}, {0, 0}}, 1, 1),                                            // nothing drawn
  });
  SaveLibrary(path, doc);
}

TEST_F(ZilCommandTest, OffsetsChangeTheRange) {
  const std::string lib = Path("o.zil");
  // Shift adds to each offset: 7, -2 becomes 10, -6. bottom sets PX to minus half the width and PY
  // to minus the height, so 5 x 3 gives -2, -3. centre on 2 x 2 gives -1, -1. Images outside the
  // range keep their offsets.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--shift", "3", "-4"}, "0 5 3 10 -6\n1 8 2 -1 6\n2 2 2 4 -3\n"},
      {{"--range", "1-2", "--set", "-5", "6"}, "0 5 3 7 -2\n1 8 2 -5 6\n2 2 2 -5 6\n"},
      {{"--anchor", "bottom", "--range", "0-1"}, "0 5 3 -2 -3\n1 8 2 -4 -2\n2 2 2 1 1\n"},
      {{"--range", "2-2", "--anchor", "centre"}, "0 5 3 7 -2\n1 8 2 -4 10\n2 2 2 -1 -1\n"},
  };
  for (const auto& [options, listing] : cases) {
    SCOPED_TRACE(options[0] + " " + options[1]);
    // The library is rewritten before each case, so every case starts from the same offsets.
    WriteSprites(lib);
    std::vector<std::string> args = {"offsets", lib};
    args.insert(args.end(), options.begin(), options.end());
    const Outcome outcome = Run(args);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(Run({"info", lib}).out, "images: 3\n" + listing);
  }
}

TEST_F(ZilCommandTest, RangeCommandsRefuseAndLeaveTheFiles) {
  const std::string lib = Path("r.zil");
  // PX 32767 is the top of the range, so any move right of image 0 overflows.
  WriteSprites(lib, 32767);
  const std::string before = Slurp(lib);
  const std::string index = Slurp(Path("r.ZIX"));
  // Trim cuts image 0's empty first column and adds 1 to PX, giving 32768. A horizontal flip gives
  // -32767 - 5 = -32772.
  const std::vector<std::pair<std::vector<std::string>, std::string>> refusals = {
      {{"offsets", lib, "--shift", "1", "0"}, lib + ": image 0: PX would be 32768"},
      {{"offsets", lib, "--range", "1-2", "--set", "0", "-32769"}, lib + ": image 1: PY would be -32769"},
      {{"offsets", lib, "--range", "1-3", "--shift", "1", "1"}, lib + ": range 1-3 goes beyond the last image (2)"},
      {{"trim", lib}, lib + ": image 0: trimming would move PX to 32768"},
      {{"trim", lib, "--range", "3-4"}, lib + ": range 3-4 goes beyond"},
      {{"trim", Path("none.zil")}, "none.zil"},
      {{"flip", lib, "--horizontal"}, lib + ": image 0: flipping would move PX to -32772"},
      {{"flip", lib, "--range", "3-4", "--vertical"}, lib + ": range 3-4 goes beyond"},
  };
  for (const auto& [args, mention] : refusals) {
    SCOPED_TRACE(mention);
    ExpectFailure(Run(args), mention);
  }
  // Told before the library is read, so even a missing one gives the wrong use.
  const std::vector<std::pair<std::vector<std::string>, std::string>> wrongUses = {
      {{"offsets", lib, "--range", "2-1", "--shift", "1", "1"}, lib + ": bad range '2-1': the first index is after"},
      {{"offsets", lib, "--range", "x-2", "--shift", "1", "1"}, lib + ": bad range 'x-2'"},
      {{"offsets", lib, "--range", "-1-2", "--shift", "1", "1"}, lib + ": bad range '-1-2'"},
      {{"offsets", lib, "--range", "0-1", "--range", "1-2", "--shift", "1", "1"}, "--range given twice"},
      {{"offsets", lib, "--anchor", "top"}, "unknown anchor 'top'"},
      {{"offsets", lib, "--shift", "1"}, "--shift needs 2 values"},
      {{"offsets", lib, "--shift", "1", "1", "--set", "0", "0"},
       "one of --shift, --set, --anchor, --export and --import"},
      {{"offsets", lib}, "missing --shift, --set, --anchor, --export or --import"},
      {{"offsets", Path("none.zil"), "--shift", "x", "1"}, "DX is not an integer: x"},
      {{"trim", lib, "--bogus"}, "unknown option '--bogus'"},
      {{"trim", Path("none.zil"), "extra"}, "extra argument 'extra'"},
      {{"flip", lib}, "missing --horizontal or --vertical"},
      {{"flip", lib, "--horizontal", "--vertical"}, "give one of --horizontal and --vertical"},
      {{"flip", lib, "--diagonal"}, "unknown option '--diagonal'"},
  };
  for (const auto& [args, mention] : wrongUses) {
    SCOPED_TRACE(mention);
    ExpectWrongUse(Run(args), mention, args[0]);
  }
  // No refusal or wrong use above changed either file.
  EXPECT_EQ(Slurp(lib), before);
  EXPECT_EQ(Slurp(Path("r.ZIX")), index);
}

TEST_F(ZilCommandTest, TrimPrintsWhatItSavedAndKeepsThePixelsInPlace) {
  const std::string lib = Path("t.zil");
  WriteSprites(lib);
  // Image 1's one drawn pixel is at column 7, row 1. Cutting 7 columns and 1 row adds 7 and 1 to
  // its offsets, so -4, 10 becomes 3, 11. Image 2 has nothing drawn and is left as it was.
  Outcome outcome = Run({"trim", lib, "--range", "1-2"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "trimmed 1 images, 12 bytes saved\n");  // 8 x 2 becomes 4 x 1
  EXPECT_EQ(Run({"info", lib}).out, "images: 3\n0 5 3 7 -2\n1 4 1 3 11\n2 2 2 1 1\n");

  outcome = Run({"trim", lib});
  // 5 x 3 is 15 bytes and 4 x 2 is 8, so 7 are saved. Losing the first column and row moves 7, -2
  // to 8, -1.
  EXPECT_EQ(outcome.out, "trimmed 1 images, 7 bytes saved\n");  // 5 x 3 becomes 4 x 2
  const ImageLibrary doc = Load(lib);
  EXPECT_EQ(doc.At(0).PX, 8);
  EXPECT_EQ(doc.At(0).PY, -1);
  // The lower drawn row {0,3,0,0} comes before the upper {3,3,0,0} in the stored pixels.
  EXPECT_EQ(std::vector<std::uint8_t>(doc.At(0).Pixels.begin(), doc.At(0).Pixels.end()),
            (std::vector<std::uint8_t>{0, 3, 0, 0, 3, 3, 0, 0}));
  // Every image is already trimmed, so a second trim changes nothing.
  EXPECT_EQ(Run({"trim", lib}).out, "trimmed 0 images, 0 bytes saved\n");
}

// Mirrored about the origin: a pixel drawn at x is drawn at -1 - x, so PX becomes
// -PX - width; the image without pixels only has its offset mirrored.
TEST_F(ZilCommandTest, FlipMirrorsTheRangeAboutItsOrigin) {
  const std::string lib = Path("f.zil");
  // Horizontal: -7 - 5 = -12, 4 - 8 = -4, and -1 - 2 = -3. Vertical on 1-2: -10 - 2 = -12 and -1 -
  // 2 = -3, while image 0 keeps 7, -2.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--horizontal"}, "0 5 3 -12 -2\n1 8 2 -4 10\n2 2 2 -3 1\n"},
      {{"--range", "1-2", "--vertical"}, "0 5 3 7 -2\n1 8 2 -4 -12\n2 2 2 1 -3\n"},
  };
  for (const auto& [options, listing] : cases) {
    SCOPED_TRACE(options.back());
    WriteSprites(lib);
    std::vector<std::string> args = {"flip", lib};
    args.insert(args.end(), options.begin(), options.end());
    const Outcome outcome = Run(args);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(Run({"info", lib}).out, "images: 3\n" + listing);
  }
  WriteSprites(lib);
  ASSERT_EQ(Run({"flip", lib, "--horizontal"}).status, 0);
  // Each row reversed: {0,3,3,0,0} becomes {0,0,3,3,0}, with PX -12 as traced above.
  const ImageEntry mirrored = test_support::EntryFromRows({{0, 0, 0, 0, 0}, {0, 0, 3, 3, 0}, {0, 0, 3, 0, 0}}, -12, -2);
  EXPECT_TRUE(std::ranges::equal(Load(lib).At(0).Pixels, mirrored.Pixels));
}

}  // namespace
}  // namespace zil
