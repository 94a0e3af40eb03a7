// zil gif run as a script would run it, the animation read back through giflib.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/formats/library/library_file.h"
#include "support/gif_reading.h"
#include "support/library_builders.h"
#include "support/temp_folder.h"

namespace zil {
namespace {

// Exit status of the command and everything it wrote to standard error; the status is -1 when the
// process did not exit normally.
struct Outcome {
  int status = -1;
  std::string err;
};

class GifCommandTest : public ::testing::Test {
 protected:
  // Three entries, so the valid indices are 0 to 2: --range 1-2 picks the last two, and 1-3 runs
  // past the end.
  void SetUp() override {
    SaveLibrary(Path("lib.zil"), test_support::MakeLibrary({test_support::SolidEntry(4, 2, 1, 0, 0),
                                                            test_support::SolidEntry(4, 4, 2, -2, 3),
                                                            test_support::SolidEntry(8, 1, 3, 5, -1)}));
  }

  // Runs the built binary through the shell with each argument in single quotes, output discarded
  // and input empty. Standard error is captured in err.txt, which is deleted after reading so that
  // each run starts fresh.
  Outcome Run(const std::vector<std::string>& args) {
    std::string command = "'" ZIL_BIN "' gif";
    for (const std::string& arg : args) command += " '" + arg + "'";  // no quotes in the tests' arguments
    command += " >/dev/null 2>'" + Path("err.txt") + "' </dev/null";
    const int raw = std::system(command.c_str());
    const test_support::Bytes err = test_support::ReadAll(Path("err.txt"));
    std::filesystem::remove(Path("err.txt"));
    // std::system returns a wait status here, which the POSIX macros decode.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::string(err.begin(), err.end())};
  }

  std::string Path(const std::string& name) const { return folder_.Path(name); }
  test_support::TempFolder folder_;
};

TEST_F(GifCommandTest, WritesTheRangeAtTheFrameRate) {
  ASSERT_EQ(Run({Path("lib.zil"), Path("all.gif")}).status, 0);
  ASSERT_EQ(Run({Path("lib.zil"), "--fps", "4", Path("two.gif"), "--range", "1-2"}).status, 0);

  test_support::ReadGif all(Path("all.gif"));
  ASSERT_TRUE(all.Ok());
  EXPECT_EQ(all.FrameCount(), 3);
  // Without --fps, each frame waits 10 hundredths of a second.
  EXPECT_EQ(all.Control(0).DelayTime, 10);

  test_support::ReadGif two(Path("two.gif"));
  ASSERT_TRUE(two.Ok());
  EXPECT_EQ(two.FrameCount(), 2);
  // Four frames a second gives 100 / 4 = 25 hundredths.
  EXPECT_EQ(two.Control(1).DelayTime, 25);
  EXPECT_EQ(two.File().SWidth, 15);  // PX -2 to 5 + 8
  EXPECT_EQ(two.File().SHeight, 8);  // PY -1 to 3 + 4

  // The fastest rate: 2 hundredths, the least delay players honour.
  ASSERT_EQ(Run({Path("lib.zil"), Path("fast.gif"), "--fps", "50"}).status, 0);
  test_support::ReadGif fast(Path("fast.gif"));
  ASSERT_TRUE(fast.Ok());
  // Every frame, not only the first, carries 100 / 50 = 2.
  for (int frame = 0; frame < fast.FrameCount(); ++frame) EXPECT_EQ(fast.Control(frame).DelayTime, 2) << frame;
}

TEST_F(GifCommandTest, WrongUseAndFailureSayWhyAndWriteNothing) {
  // A wrong use is told with the usage (three lines, status 2), a failure in one line.
  struct Case {
    std::vector<std::string> args;
    const char* mention;
    int status;
  };
  const Case cases[] = {
      {{Path("lib.zil")}, "missing arguments", 2},
      {{Path("lib.zil"), Path("out.gif"), "--fps", "0"}, "frame rate", 2},
      {{Path("lib.zil"), Path("out.gif"), "--fps", "ten"}, "frame rate", 2},
      {{Path("lib.zil"), Path("out.gif"), "--fps", "51"}, "expected 1 to 50 frames a second", 2},
      {{Path("lib.zil"), Path("out.gif"), "--range", "2-1"}, "bad range", 2},
      {{Path("lib.zil"), Path("out.gif"), "--loop"}, "unknown option '--loop'", 2},
      {{Path("lib.zil"), Path("out.gif"), "--range", "1-3"}, "beyond the last image", 1},
      {{Path("none.zil"), Path("out.gif")}, "none.zil", 1},
  };
  // Each case checks the status, the mention in the error text, the line count (three with the
  // usage, one otherwise) and that no output file exists.
  for (const auto& [args, mention, status] : cases) {
    const Outcome outcome = Run(args);
    EXPECT_EQ(outcome.status, status) << mention;
    EXPECT_NE(outcome.err.find(mention), std::string::npos) << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), status == 2 ? 3 : 1) << outcome.err;
    if (status == 2) {
      EXPECT_NE(outcome.err.find("usage: zil gif LIB OUT.gif"), std::string::npos) << outcome.err;
    }
    // Checked after every case, so that no failing run, whether a usage error or another failure,
    // leaves a partial GIF behind.
    EXPECT_FALSE(std::filesystem::exists(Path("out.gif"))) << mention;
  }
}

}  // namespace
}  // namespace zil
