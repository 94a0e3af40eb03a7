/*
 * Tests the text form of image offsets. OffsetsText writes a comment line followed by INDEX PX PY
 * for each image. ParseOffsetsText and ReadOffsetsText turn text back into indexed pairs, checked
 * against the library's image count, and OffsetsRunOf with ApplyOffsets puts those pairs onto a
 * library as one run. Refusals carry a message naming the line and the fault, with the path in
 * front when the text comes from a file.
 */
#include "core/formats/offsets_text/offsets_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/library_builders.h"
#include "support/temp_folder.h"

namespace zil {
namespace {

using test_support::MakeEntry;

// Three images whose offsets include both ends of the 16-bit range.
ImageLibrary ThreeImages() {
  ImageLibrary doc;
  doc.InsertRange(0, std::vector<ImageEntry>{MakeEntry(4, 2, 7, -44, 1), MakeEntry(8, 3, -32768, 32767, 2),
                                             MakeEntry(4, 1, 0, 5, 3)});
  return doc;
}

TEST(OffsetsText, WritesACommentThenOneLinePerImage) {
  EXPECT_EQ(OffsetsText(ThreeImages(), "hero.zil"),
            "# offsets of hero.zil: INDEX PX PY\n"
            "0 7 -44\n"
            "1 -32768 32767\n"
            "2 0 5\n");
}

// Written to a file and read back onto a library whose offsets were lost, every image
// gets its offsets again.
TEST(OffsetsText, ComesBackFromItsFile) {
  const test_support::TempFolder folder;
  const ImageLibrary doc = ThreeImages();
  WriteOffsetsText(folder.Path("hero.txt"), doc, "hero.zil");

  ImageLibrary cleared = doc;
  // Overwrites all three images' offsets with a default OffsetPairs of three, so only the file can
  // bring them back.
  ApplyOffsets(cleared, 0, OffsetPairs(3));
  const std::vector<IndexedOffsets> given = ReadOffsetsText(folder.Path("hero.txt"), cleared.Count());
  // The run covers the images that were given and is applied starting from its first index.
  const OffsetsRun run = OffsetsRunOf(cleared, given);
  ApplyOffsets(cleared, run.First, run.Offsets);
  EXPECT_EQ(OffsetsOf(cleared, ImageRange::All(cleared)), OffsetsOf(doc, ImageRange::All(doc)));
}

// Comments, blank lines, tabs, CR LF and any order: only the images named change, and
// those between them keep their offsets in the run that applies them.
TEST(OffsetsText, ReadsTheImagesNamedInAnyOrder) {
  const std::string text = "# made by hand\r\n\n  \t\n2\t-1  -2\r\n  # 1 9 9\n0 3 4";
  const std::vector<IndexedOffsets> given = ParseOffsetsText(text, 3);
  EXPECT_EQ(given, (std::vector<IndexedOffsets>{{2, {-1, -2}}, {0, {3, 4}}}));
  // Images 0 and 2 are given, so the run spans 0 to 2 and carries image 1's existing offsets
  // unchanged.
  const OffsetsRun run = OffsetsRunOf(ThreeImages(), given);
  EXPECT_EQ(run.First, 0);
  EXPECT_EQ(run.Offsets, (OffsetPairs{{3, 4}, {-32768, 32767}, {-1, -2}}));
  EXPECT_TRUE(ParseOffsetsText("# nothing\n\n", 3).empty());
}

// One bad line refuses the whole text, naming its line and what is wrong.
TEST(OffsetsText, ABadLineIsNamed) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"0 1\n", "line 1: expected three integers INDEX PX PY, found 2 words"},
      {"# c\n0 1 2 3\n", "line 2: expected three integers INDEX PX PY, found 4 words"},
      {"0 1 2\n\n1 x 2\n", "line 3: 'x' is not an integer"},
      {"0 1.5 2\n", "line 1: '1.5' is not an integer"},
      {"0 1 2 # note\n", "line 1: expected three integers INDEX PX PY, found 5 words"},
      {"0 32768 0\n", "line 1: PX 32768 is outside -32768..32767"},
      {"0 0 -32769\n", "line 1: PY -32769 is outside -32768..32767"},
      {"0 0 99999999999999999999\n", "line 1: PY 99999999999999999999 is outside -32768..32767"},
      {"3 0 0\n", "line 1: image 3 is not in the library (the library has images 0 to 2)"},
      {"-1 0 0\n", "line 1: image -1 is not in the library (the library has images 0 to 2)"},
      {"1 0 0\r\n2 0 0\r\n1 5 5\r\n", "line 3: image 1 was already given on line 1"},
  };
  // Each message is compared whole. A trailing '# note' counts as words rather than a comment, and
  // a 20-digit number is reported as out of range rather than as not an integer.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseOffsetsText(c.text, 3);
      ADD_FAILURE() << "accepted";
    } catch (const OffsetsTextError& refused) {
      EXPECT_STREQ(refused.what(), c.message);
    }
  }
}

TEST(OffsetsText, AFileIsRefusedWithItsNameAndLine) {
  const test_support::TempFolder folder;
  // Index 0 is out of range when the count is 0, and the message gets the path in front.
  const std::string path = folder.Write("bad.txt", "0 0 0\n0 1 1\n");
  EXPECT_THROW(
      {
        try {
          ReadOffsetsText(path, 0);
        } catch (const OffsetsTextError& refused) {
          EXPECT_EQ(refused.what(), path + ": line 1: image 0 is not in the library (the library has no images)");
          throw;
        }
      },
      OffsetsTextError);
  // A missing path and a folder path are refused with other error types.
  EXPECT_THROW(ReadOffsetsText(folder.Path("missing.txt"), 3), MissingFileError);
  EXPECT_THROW(ReadOffsetsText(folder.Root(), 3), Error);
}

}  // namespace
}  // namespace zil
