#pragma once
// Running the zil program as a script would: its exit status, what it prints and the files
// it leaves, in a temporary folder of each test's own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/formats/library/library_file.h"
#include "support/library_builders.h"
#include "support/temp_folder.h"

namespace zil {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string Slurp(const std::filesystem::path& path) {
  const test_support::Bytes bytes = test_support::ReadAll(path.string());
  return std::string(bytes.begin(), bytes.end());
}

inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class ZilProgramTest : public ::testing::Test {
 protected:
  Outcome Run(const std::vector<std::string>& args) {
    std::string command = Quote(ZIL_BIN);
    for (const std::string& arg : args) command += " " + Quote(arg);
    command += " >" + Quote(Path("out.txt")) + " 2>" + Quote(Path("err.txt")) + " </dev/null";
    Outcome outcome;
    const int raw = std::system(command.c_str());
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.out = Slurp(Path("out.txt"));
    outcome.err = Slurp(Path("err.txt"));
    return outcome;
  }

  std::string Path(const std::string& name) const { return folder_.Path(name); }
  static std::string Corpus(const std::string& name) { return std::string(ZIL_TESTDATA_DIR) + "/bmpsuite/" + name; }

  ImageLibrary Load(const std::string& path) {
    ImageLibrary doc;
    EXPECT_NO_THROW(LoadLibrary(path, doc, nullptr));
    return doc;
  }

  test_support::TempFolder folder_;
};

// A failure is one line on stderr, status 1 and nothing on stdout.
inline void ExpectFailure(const Outcome& outcome, const std::string& mention) {
  EXPECT_EQ(outcome.status, 1);
  EXPECT_TRUE(outcome.out.empty()) << outcome.out;
  EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
  EXPECT_NE(outcome.err.find(mention), std::string::npos) << outcome.err;
}

// A wrong use: status 2, nothing on stdout, what is wrong on the first line of stderr,
// then how the program is called, or with `command` how that command is called and where
// its help is.
inline void ExpectWrongUse(const Outcome& outcome, const std::string& mention, const std::string& command = "") {
  EXPECT_EQ(outcome.status, 2) << outcome.err;
  EXPECT_TRUE(outcome.out.empty()) << outcome.out;
  const std::string firstLine = outcome.err.substr(0, outcome.err.find('\n'));
  EXPECT_NE(firstLine.find(mention), std::string::npos) << outcome.err;
  const std::string usage =
      command.empty() ? "\nusage: zil COMMAND [ARGS...]; see 'zil --help'\n" : "\nusage: zil " + command + " ";
  EXPECT_NE(outcome.err.find(usage), std::string::npos) << outcome.err;
  if (!command.empty()) {
    EXPECT_TRUE(outcome.err.ends_with("\nsee 'zil help " + command + "'\n")) << outcome.err;
  }
}

}  // namespace zil
