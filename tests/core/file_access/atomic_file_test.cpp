#include "core/file_access/atomic_file.h"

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

#include "core/formats/library/library_file.h"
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

// A save killed part way leaves nothing behind for good. Killed while writing, it leaves
// nothing when the unnamed temporary file is used, else a named one that the next save into
// the folder removes. Killed just before renaming the new file in, it leaves that temporary
// and a backup of the previous file: the next save removes the backup when the previous file
// is still in place, and puts it back when it had been moved aside (no hard links). Files of
// processes that still run are left alone, and so is every other file.
TEST_F(AtomicFileTest, AKilledSaveLeavesNoTemporaryOrBackupForGood) {
  const int probe = ::open(folder_.Root().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  const bool unnamedFiles = probe >= 0;
  if (probe >= 0) ::close(probe);

  const struct {
    const char* name;
    bool noUnnamedFiles;
    bool noHardLinks;
    const char* dieAt;
    int dieAtCall;
    std::multiset<std::string> leftOver;  // the endings of the files the killed save leaves
    bool targetMissing;                   // until the next save puts it back
  } cases[] = {
      {"killed while writing an unnamed temporary file", false, false, "write", 1, {}, false},
      {"killed while writing a named temporary file", true, false, "write", 1, {".tmp"}, false},
      {"killed before renaming in, backup a second name", false, false, "rename", 1, {".tmp", ".bak"}, false},
      // The first rename moves the previous file aside.
      {"killed before renaming in, previous file moved aside", false, true, "rename", 2, {".tmp", ".bak"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only an unnamed temporary file leaves nothing, and this file system may offer none.
    if (c.leftOver.empty() && !unnamedFiles) continue;
    fs::remove_all(folder_.Root());
    fs::create_directory(folder_.Root());
    const std::string path = folder_.Write("frame.bmp", "old");
    ASSERT_EQ(::chmod(path.c_str(), 0604), 0);  // a mode no usual umask gives a new file
    // Files of a running process (pid 1 always runs), one of them a backup whose file is
    // missing, and files that only look a little like a temporary or backup file.
    std::set<std::string> others = {".frame.bmp.1.0badcafe.tmp", ".frame.bmp.1.0badcafe.bak",
                                    ".gone.bmp.1.0badcafe.bak", ".notes.tmp", "x.77.0badcafe.tmp"};

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      test_support::FaultyFileSystem dying;
      dying.noUnnamedFiles = c.noUnnamedFiles;
      dying.noHardLinks = c.noHardLinks;
      dying.dieAt = c.dieAt;
      dying.dieAtCall = c.dieAtCall;
      try {
        WriteFileAtomically(path, Bytes(100000, 1), dying);
      } catch (...) {
      }
      ::_exit(0);  // not reached: the process is killed part way
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Look-alikes of the process now gone: no file name, no leading dot, a short tag.
    const std::string pid = std::to_string(child);
    for (const std::string& name :
         {".." + pid + ".0badcafe.bak", "frame.bmp." + pid + ".0badcafe.bak", ".frame.bmp." + pid + ".badcafe.bak"})
      others.insert(name);
    for (const std::string& name : others) folder_.Write(name, "keep");

    std::set<std::string> expected = others;
    expected.insert("frame.bmp");
    std::multiset<std::string> leftOver;
    for (const std::string& name : Listing()) {
      if (expected.count(name) != 0) continue;
      EXPECT_EQ(name.rfind(".frame.bmp." + pid + ".", 0), 0u) << name;
      leftOver.insert(name.substr(name.size() - 4));
    }
    EXPECT_EQ(leftOver, c.leftOver);
    if (c.targetMissing)
      EXPECT_FALSE(fs::exists(path));
    else
      EXPECT_EQ(ReadAll(path), (Bytes{'o', 'l', 'd'}));

    // The next save into the folder, of another file, tidies up and puts a previous file
    // that had been moved aside back, with its mode.
    WriteFileAtomically(Path("other.bmp"), Bytes{7});
    expected.insert("other.bmp");
    EXPECT_EQ(Listing(), expected);
    EXPECT_EQ(ReadAll(path), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0604));
    EXPECT_FALSE(fs::exists(Path("gone.bmp")));

    // A save of that file itself after such a kill finds the previous file back in place
    // before it looks at it, so keeps its mode.
    if (c.targetMissing) {
      ASSERT_EQ(::rename(path.c_str(), Path(".frame.bmp." + pid + ".0badcafe.bak").c_str()), 0);
      WriteFileAtomically(path, Bytes{8});
      EXPECT_EQ(Listing(), expected);
      EXPECT_EQ(ReadAll(path), Bytes{8});
      EXPECT_EQ(fs::status(path).permissions(), fs::perms(0604));
    }
  }
}

}  // namespace
}  // namespace zil
