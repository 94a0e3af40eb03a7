// zil replace: images redrawn from picture files keep their offsets; a refusal changes no file.
#include <gtest/gtest.h>

#include <string>

#include "core/formats/library/library_file.h"
#include "support/library_builders.h"
#include "support/picture_files.h"
#include "zil_program.h"

namespace zil {
namespace {

// Each test starts from a three-image library at lib_ and an 8-bit bitmap at small_ whose size
// differs from the library's 4 x 2 images.
class ReplaceCommandTest : public ZilProgramTest {
 protected:
  void SetUp() override {
    // The distinct offsets, some negative, let the listings show which offsets survive a replace.
    SaveLibrary(lib_, test_support::MakeLibrary({test_support::SolidEntry(4, 2, 1, 3, 4),
                                                 test_support::SolidEntry(4, 2, 2, -10, 20),
                                                 test_support::SolidEntry(4, 2, 3, 100, -200)}));
    // The bitmap is written from this entry's pixels with RowStride(Width) bytes per row and the
    // test palette.
    const ImageEntry drawn = test_support::SolidEntry(5, 3, 9);
    test_support::WriteBitmapFile8(small_, drawn.Width, drawn.Height, drawn.Pixels.data(), RowStride(drawn.Width),
                                   test_support::PatternPalette());
  }

  // Members initialise before SetUp runs, so both paths are ready when SetUp writes the files.
  const std::string lib_ = Path("lib.zil");
  const std::string small_ = Path("small.bmp");
};

TEST_F(ReplaceCommandTest, InfoShowsTheNewSizesWithTheOldOffsets) {
  // Starting at index 1, the two pictures redraw images 1 and 2 in order. The sizes become 8 x 3
  // and 128 x 64, while the offsets -10, 20 and 100, -200 stay.
  ASSERT_EQ(Run({"replace", lib_, "1", small_, Corpus("g/rgb24.bmp")}).status, 0);
  const Outcome info = Run({"info", lib_});
  EXPECT_EQ(info.status, 0);
  EXPECT_EQ(info.out, "images: 3\n0 4 2 3 4\n1 8 3 -10 20\n2 128 64 100 -200\n");
  // Options come before the library. Image 0 takes the new size and keeps its offsets 3, 4.
  ASSERT_EQ(Run({"replace", "--transparent", "0", lib_, "0", small_}).status, 0);
  EXPECT_EQ(Run({"info", lib_}).out, "images: 3\n0 8 3 3 4\n1 8 3 -10 20\n2 128 64 100 -200\n");
}

TEST_F(ReplaceCommandTest, ARefusalLeavesTheFilesAsTheyWere) {
  const std::string library = Slurp(lib_);
  const std::string index = Slurp(Path("lib.ZIX"));
  // Starting at 2, two pictures would need an image 3 in a three-image library, so the whole
  // replace is refused and neither picture is used.
  ExpectFailure(Run({"replace", lib_, "2", small_, small_}), "image 3: past the last image");
  ExpectFailure(Run({"replace", lib_, "0", small_, Path("missing.bmp")}), "missing.bmp");
  ExpectFailure(Run({"replace", lib_, "0", Corpus("b/badheadersize.bmp")}), "badheadersize.bmp");
  ExpectWrongUse(Run({"replace", lib_, "0"}), "missing arguments", "replace");
  ExpectWrongUse(Run({"replace", lib_, "x", small_}), "is not an integer: x", "replace");
  // Every refusal above, whether failure or wrong use, left both the library and its index
  // unchanged.
  EXPECT_EQ(Slurp(lib_), library);
  EXPECT_EQ(Slurp(Path("lib.ZIX")), index);
}

}  // namespace
}  // namespace zil
