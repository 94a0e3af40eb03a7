// zil's own help, its version and the exit status that tells a wrong use (2) from work
// that failed (1).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/support/version.h"
#include "zil_program.h"

namespace zil {
namespace {

// Adds nothing to ZilProgramTest; it gives these tests their own suite name while they share its
// Run, Path and expectation helpers.
class ZilHelpTest : public ZilProgramTest {};

// The commands the help tests walk through; a command not listed here is not checked for an
// overview line, a help text or a synopsis in its wrong-use message.
const std::vector<std::string> kCommands = {"new",    "info",    "add",  "palette", "remap", "copy",
                                            "export", "offsets", "trim", "flip",    "sheet", "gif"};

// Cuts at the first newline. When there is none, find gives npos and substr keeps the whole text,
// so a one-line help comes back unchanged.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST_F(ZilHelpTest, OverviewByEveryRouteNamesEveryCommand) {
  const Outcome overview = Run({"--help"});
  EXPECT_EQ(overview.status, 0);
  EXPECT_EQ(overview.err, "");
  // The overview must end with exactly this line, newline included, so nothing may be printed
  // after the pointer to per-command help.
  EXPECT_TRUE(overview.out.ends_with("\nRun 'zil help COMMAND' for details.\n")) << overview.out;
  // Both other routes must succeed and print the same text as --help, byte for byte.
  for (const std::vector<std::string>& route : {std::vector<std::string>{"-h"}, {"help"}}) {
    const Outcome again = Run(route);
    EXPECT_EQ(again.status, 0) << route[0];
    EXPECT_EQ(again.out, overview.out) << route[0];
  }
  for (const std::string& command : kCommands) {
    // Each name must start an indented synopsis line. The trailing space keeps a name from
    // matching only as the start of a longer word.
    EXPECT_NE(overview.out.find("\n  zil " + command + " "), std::string::npos) << command;
  }
}

// The help of each command is the same by all three routes, and its synopsis is the one
// the overview lists and a wrong use of the command shows.
TEST_F(ZilHelpTest, EveryCommandHasItsHelpByEveryRoute) {
  const std::string overview = Run({"help"}).out;
  for (const std::string& command : kCommands) {
    SCOPED_TRACE(command);
    const Outcome help = Run({"help", command});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // The help's first line is its synopsis. It is looked for again in the overview and in the
    // message for a wrong use.
    const std::string usage = FirstLine(help.out);
    // ASSERT ends the test here because the substr(7) below assumes the line begins with "usage:
    // ".
    ASSERT_TRUE(usage.starts_with("usage: zil " + command + " ")) << help.out;
    EXPECT_NE(help.out.find("Exit status: 0"), std::string::npos);
    EXPECT_EQ(Run({command, "--help"}).out, help.out);
    // Whatever follows -h is not taken as an extra argument: the help is printed as before.
    EXPECT_EQ(Run({command, "-h", "whatever follows"}).out, help.out);
    // substr(7) drops the seven characters of "usage: ", so "usage: zil new LIB" becomes "zil new
    // LIB", which the overview shows after a two-space indent.
    EXPECT_NE(overview.find("  " + usage.substr(7)), std::string::npos) << usage;

    const Outcome wrong = Run({command, "--no-such-option"});
    ExpectWrongUse(wrong, "--no-such-option", command);
    // The wrong use must repeat the same synopsis as a whole line, with a newline on each side.
    EXPECT_NE(wrong.err.find("\n" + usage + "\n"), std::string::npos) << wrong.err;
  }
}

TEST_F(ZilHelpTest, VersionIsPrintedAlone) {
  for (const char* option : {"--version", "-v"}) {
    const Outcome outcome = Run({option});
    EXPECT_EQ(outcome.status, 0) << option;
    EXPECT_EQ(outcome.out, std::string("zil ") + kVersion + "\n") << option;
  }
  // A version option followed by anything is a wrong use of the program, so no command name is
  // passed.
  ExpectWrongUse(Run({"--version", "new"}), "extra argument 'new'");
}

TEST_F(ZilHelpTest, WrongUseExitsTwoAndFailedWorkOne) {
  const std::string lib = Path("two.zil");
  // A real library makes the command uses below fail on their arguments, not on a missing file.
  // Its single image makes 0 the last valid index.
  SaveLibrary(lib, test_support::MakeLibrary({test_support::SolidEntry(4, 2, 1, 0, 0)}));
  const std::vector<std::pair<std::vector<std::string>, std::string>> programUses = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"help", "frobnicate"}, "unknown command 'frobnicate'"},
      {{"help", "new", "info"}, "extra argument 'info'"},
  };
  // Program-level uses pass no command to the helper; the command-level uses below pass args[0].
  for (const auto& [args, mention] : programUses) ExpectWrongUse(Run(args), mention);

  const std::vector<std::pair<std::vector<std::string>, std::string>> commandUses = {
      {{"copy", lib, Path("a.zil"), Path("b.zil")}, "extra argument '" + Path("b.zil") + "'"},
      {{"info", "--all", lib}, "unknown option '--all'"},
      {{"info", lib, "-h"}, "unknown option '-h'"},
      {{"offsets", lib, "--range", "3", "--shift", "1", "1"}, "bad range '3'"},
      {{"sheet", lib, Path("s.png"), "--columns", "x"}, "the column count is not an integer: x"},
  };
  for (const auto& [args, mention] : commandUses) ExpectWrongUse(Run(args), mention, args[0]);

  // Well formed, but the work cannot be done.
  ExpectFailure(Run({"info", Path("missing.zil")}), "missing.zil");
  // "1-1" is a well-formed range, but the one-image library ends at index 0. So it is failed work,
  // not the wrong use that the bare "3" above gives.
  ExpectFailure(Run({"offsets", lib, "--range", "1-1", "--shift", "1", "1"}), "range 1-1 goes beyond");
}

}  // namespace
}  // namespace zil
