#include "core/atomic_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/library_file.h"
#include "support/faulty_file_system.h"
#include "support/library_builders.h"
#include "support/temp_folder.h"

namespace zil {
namespace {

namespace fs = std::filesystem;
using test_support::Bytes;
using test_support::ReadAll;

class AtomicFileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder_.Path(name); }
  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const auto& item : fs::directory_iterator(folder_.Root())) names.insert(item.path().filename().string());
    return names;
  }

  test_support::TempFolder folder_;
};

// A save through a symbolic link writes the file the link leads to; the link stays.
TEST_F(AtomicFileTest, LinksAreFollowedAndStayLinks) {
  fs::create_directory(Path("sub"));
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link, what it says
    std::string target;
  } cases[] = {
      {"absolute", {{"a.bmp", Path("sub/a-real.bmp")}}, Path("sub/a-real.bmp")},
      {"relative, from the link's folder", {{"sub/b.bmp", "../b-real.bmp"}}, Path("b-real.bmp")},
      {"a chain", {{"c.bmp", "sub/c-hop.bmp"}, {"sub/c-hop.bmp", "c-real.bmp"}}, Path("sub/c-real.bmp")},
      {"to a file not there yet", {{"d.bmp", "d-new.bmp"}}, Path("d-new.bmp")},
  };
  const Bytes contents = {1, 2, 3, 4, 5};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [link, text] : c.links) fs::create_symlink(text, Path(link));
    if (std::string(c.name) != "to a file not there yet")
      folder_.Write(fs::relative(c.target, folder_.Root()).string(), "old");
    const std::string path = Path(c.links.front().first);
    WriteFileAtomically(path, contents);
    for (const auto& [link, text] : c.links) {
      EXPECT_TRUE(fs::is_symlink(Path(link))) << link;
      EXPECT_EQ(fs::read_symlink(Path(link)).string(), text);
    }
    EXPECT_EQ(ReadAll(c.target), contents);
  }

  // A library saved through a link: the library behind the link is replaced.
  fs::create_symlink("sub/lib-real.zil", Path("lib.zil"));
  const ImageLibrary doc = test_support::MakeLibrary({test_support::MakeEntry(4, 2, 1, 1, 7)});
  SaveLibrary(Path("lib.zil"), doc);
  EXPECT_TRUE(fs::is_symlink(Path("lib.zil")));
  ImageLibrary loaded;
  LoadLibrary(Path("sub/lib-real.zil"), loaded, nullptr);
  EXPECT_EQ(loaded.Count(), 1);

  // Links that lead round in a circle are refused, and nothing is written.
  fs::create_symlink("loop2", Path("loop1"));
  fs::create_symlink("loop1", Path("loop2"));
  EXPECT_THROW(WriteFileAtomically(Path("loop1"), contents), FileWriteError);
}

// The owner, group and permission bits of the file replaced stay as they were.
TEST_F(AtomicFileTest, OwnerGroupAndModeAreKept) {
  const std::string path = folder_.Write("kept.bmp", "old");
  uid_t owner = ::geteuid();
  gid_t group = ::getegid();
  if (::geteuid() == 0) {
    owner = 4242;
    group = 4343;
  } else {
    // Without privileges only the group can change, to another group of the process.
    gid_t groups[64];
    const int count = ::getgroups(64, groups);
    for (int i = 0; i < count; ++i)
      if (groups[i] != group) group = groups[i];
    if (group == ::getegid()) GTEST_SKIP() << "the process has no second group";
  }
  ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
  ASSERT_EQ(::chmod(path.c_str(), 02750), 0);  // set-group-ID, which a change of owner would clear
  WriteFileAtomically(path, Bytes{9, 9});
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, owner);
  EXPECT_EQ(info.st_gid, group);
  EXPECT_EQ(info.st_mode & 07777, 02750u);
  EXPECT_EQ(ReadAll(path), (Bytes{9, 9}));
}

// A save killed part way leaves nothing behind when the unnamed temporary file is used,
// and a named one that the next save into the folder removes otherwise. Temporary files
// of processes that still run are left alone, and so is every other file.
TEST_F(AtomicFileTest, AKilledSaveLeavesNoTemporaryForGood) {
  const int probe = ::open(folder_.Root().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  const bool unnamedFiles = probe >= 0;
  if (probe >= 0) ::close(probe);

  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "named temporary files" : "unnamed temporary files");
    if (!named && !unnamedFiles) continue;  // the file system offers none
    fs::remove_all(folder_.Root());
    fs::create_directory(folder_.Root());
    const std::string path = folder_.Write("frame.bmp", "old");
    // A temporary file of a running process (pid 1 always runs), and files that only
    // look a little like a temporary file.
    const std::set<std::string> others = {".frame.bmp.1.0badcafe.tmp", ".notes.tmp", "x.77.0badcafe.tmp"};
    for (const std::string& name : others) folder_.Write(name, "keep");

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      test_support::FaultyFileSystem dying;
      dying.noUnnamedFiles = named;
      dying.dieAtWrite = true;
      try {
        WriteFileAtomically(path, Bytes(100000, 1), dying);
      } catch (...) {
      }
      ::_exit(0);  // not reached: the write kills the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    std::set<std::string> expected = others;
    expected.insert("frame.bmp");
    std::set<std::string> leftOver = Listing();
    for (const std::string& name : expected) leftOver.erase(name);
    if (named) {
      ASSERT_EQ(leftOver.size(), 1u) << "the killed save left no named temporary file";
      EXPECT_EQ(leftOver.begin()->rfind(".frame.bmp." + std::to_string(child) + ".", 0), 0u) << *leftOver.begin();
    } else {
      EXPECT_TRUE(leftOver.empty()) << *leftOver.begin();
    }
    EXPECT_EQ(ReadAll(path), (Bytes{'o', 'l', 'd'}));

    // The next save into the folder, of another file, tidies up.
    WriteFileAtomically(Path("other.bmp"), Bytes{7});
    expected.insert("other.bmp");
    EXPECT_EQ(Listing(), expected);
  }
}

}  // namespace
}  // namespace zil
