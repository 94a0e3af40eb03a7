// `zil offsets --export` and `--import`: the offsets as a text, out and back in whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/library_builders.h"
#include "zil_program.h"

namespace zil {
namespace {

class ZilOffsetsTextTest : public ZilProgramTest {
 protected:
  // Three images with offsets of their own.
  std::string WriteHero() {
    const std::string lib = Path("hero.zil");
    SaveLibrary(lib, test_support::MakeLibrary({test_support::SolidEntry(4, 2, 1, 7, -44),
                                                test_support::SolidEntry(8, 1, 2, -32768, 32767),
                                                test_support::SolidEntry(4, 4, 3, 0, 5)}));
    return lib;
  }
};

// Exported, changed by other means and imported, the offsets are those exported; a text
// naming some images changes only those.
TEST_F(ZilOffsetsTextTest, ExportedOffsetsComeBack) {
  const std::string lib = WriteHero();
  const Outcome exported = Run({"offsets", lib, "--export", Path("hero.txt")});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out, "");
  EXPECT_EQ(Slurp(Path("hero.txt")), "# offsets of hero.zil: INDEX PX PY\n0 7 -44\n1 -32768 32767\n2 0 5\n");
  const std::string listing = Run({"info", lib}).out;

  ASSERT_EQ(Run({"offsets", lib, "--set", "1", "1"}).status, 0);
  const Outcome imported = Run({"offsets", lib, "--import", Path("hero.txt")});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "");
  EXPECT_EQ(Run({"info", lib}).out, listing);

  const std::string some = folder_.Write("some.txt", "# by hand\n\n2 -3 9\r\n");
  ASSERT_EQ(Run({"offsets", lib, "--import", some}).status, 0);
  EXPECT_EQ(Run({"info", lib}).out, "images: 3\n0 4 2 7 -44\n1 8 1 -32768 32767\n2 4 4 -3 9\n");
}

// A bad line refuses the whole file, naming the line; the library and its index stay
// byte for byte as they were. Wrong uses are told before anything is read.
TEST_F(ZilOffsetsTextTest, ABadFileLeavesTheLibrary) {
  const std::string lib = WriteHero();
  const std::string before = Slurp(lib);
  const std::string index = Slurp(Path("hero.ZIX"));
  const std::string bad = folder_.Write("bad.txt", "0 1 1\n1 2 2\n# fine so far\n3 0 0\n");
  ExpectFailure(Run({"offsets", lib, "--import", bad}),
                bad + ": line 4: image 3 is not in the library (the library has images 0 to 2)");
  ExpectFailure(Run({"offsets", lib, "--import", Path("missing.txt")}), Path("missing.txt"));
  ExpectFailure(Run({"offsets", lib, "--export", Path("no/such/folder.txt")}), Path("no/such/folder.txt"));
  const std::vector<std::pair<std::vector<std::string>, std::string>> wrongUses = {
      {{"offsets", lib, "--import"}, "--import needs a value"},
      {{"offsets", lib, "--export", Path("a.txt"), "extra"}, "extra argument 'extra'"},
      {{"offsets", lib, "--range", "0-1", "--export", Path("a.txt")}, "--range does not go with --export"},
  };
  for (const auto& [args, mention] : wrongUses) {
    SCOPED_TRACE(mention);
    ExpectWrongUse(Run(args), mention, "offsets");
  }
  EXPECT_EQ(Slurp(lib), before);
  EXPECT_EQ(Slurp(Path("hero.ZIX")), index);
  EXPECT_FALSE(std::filesystem::exists(Path("a.txt")));
}

}  // namespace
}  // namespace zil
