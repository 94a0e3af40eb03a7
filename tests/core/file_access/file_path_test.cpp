/*
 * Tests two views of a path. BareFileName, FolderPart and IndexFilePath treat '\\', '/' and a
 * drive colon as folder ends. FolderOf, FileNameOf and JoinPath split only at '/'.
 */
#include "core/file_access/file_path.h"

#include <gtest/gtest.h>

namespace zil {
namespace {

// The table mixes drive prefixes, backslashes and '/' paths. "C:hum.zil" shows that the colon
// alone ends the folder part, and an empty path gives two empty strings.
TEST(FilePathTest, BareFileNameAndFolderPart) {
  const struct {
    const char* path;
    const char* bare;
    const char* folder;
  } cases[] = {
      {"hum.zil", "hum", ""},
      {"a.zil.zil", "a", ""},
      {"hum", "hum", ""},
      {"C:\\data\\hum.zil", "hum", "C:\\data\\"},
      {"C:hum.zil", "hum", "C:"},
      {"/data/hum.zil", "hum", "/data/"},
      {"dir.d/file", "file", "dir.d/"},
      {"a.ZIL.zil", "a.ZIL", ""},  // the extension is searched case-sensitively
      {"hum.", "hum", ""},
      {".hidden", "", ""},
      {"/data/", "", "/data/"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // A path ending in a separator, such as "/data/", has an empty bare name, and ".hidden" has an
    // empty one too.
    EXPECT_EQ(BareFileName(c.path), c.bare);
    EXPECT_EQ(FolderPart(c.path), c.folder);
  }
}

// The index path keeps the folder part as written and puts ".ZIX" after the bare name, so
// "a.zil.zil" becomes "a.ZIX". A name with no extension, such as "/data/hum", simply gains ".ZIX".
TEST(FilePathTest, IndexFilePathUsesBareFileName) {
  const std::pair<const char*, const char*> cases[] = {
      {"hum.zil", "hum.ZIX"},
      {"a.zil.zil", "a.ZIX"},
      {"/data/hum.zil", "/data/hum.ZIX"},
      {"/data/hum", "/data/hum.ZIX"},
      {"C:\\data\\hum.zil", "C:\\data\\hum.ZIX"},
      {"x.ZIL", "x.ZIX"},
  };
  for (const auto& [library, index] : cases) EXPECT_EQ(IndexFilePath(library), index) << library;
}

// The system's view of a path: only '/' separates.
TEST(FilePathTest, FolderOfFileNameOfAndJoinPath) {
  const struct {
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {
      {"hum.zil", ".", "hum.zil"},
      {"/hum.zil", "/", "hum.zil"},
      {"/data/sub/hum.zil", "/data/sub", "hum.zil"},
      {"C:\\data\\hum.zil", ".", "C:\\data\\hum.zil"},
      {"/data/", "/data", ""},
  };
  // With '/' as the only separator, "C:\\data\\hum.zil" is a plain name in folder ".". A trailing
  // '/' gives an empty name and a folder without the slash.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FolderOf(c.path), c.folder);
    EXPECT_EQ(FileNameOf(c.path), c.name);
  }
  // JoinPath puts exactly one '/' between folder and name and leaves ".." unresolved. It returns
  // an absolute name as it stands, and with an empty folder it returns the name alone.
  EXPECT_EQ(JoinPath("/data", "a.zil"), "/data/a.zil");
  EXPECT_EQ(JoinPath("/data/", "a.zil"), "/data/a.zil");
  EXPECT_EQ(JoinPath("/data", "../b/a.zil"), "/data/../b/a.zil");
  EXPECT_EQ(JoinPath("/data", "/elsewhere/a.zil"), "/elsewhere/a.zil");
  EXPECT_EQ(JoinPath("", "a.zil"), "a.zil");
}

}  // namespace
}  // namespace zil
