#include "core/file_access/temporary_names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "core/file_access/file_path.h"

namespace zil {
namespace {

// A name made for a file, however many dots its own name has, is read back as that
// file's, this process's and of its kind; two names made for one file differ.
TEST(TemporaryNames, MadeNamesReadBackAsTheirFileProcessAndKind) {
  for (const TemporaryKind kind : {TemporaryKind::Temporary, TemporaryKind::Backup}) {
    for (const std::string path : {"/data/hum.zil", "relative/doc-1.zilrec.x", "a"}) {
      SCOPED_TRACE(path);
      const std::string made = MakeTemporaryName(path, kind);
      EXPECT_EQ(FolderOf(made), FolderOf(path));
      EXPECT_NE(made, MakeTemporaryName(path, kind));
      const std::string name = FileNameOf(made);
      const auto parts = ParseTemporaryName(name);
      ASSERT_TRUE(parts.has_value()) << name;
      EXPECT_EQ(parts->Owner, FileNameOf(path));
      EXPECT_EQ(parts->Pid, ::getpid());
      EXPECT_EQ(parts->Kind, kind);
    }
  }
}

// Names that only look a little like them belong to someone else and are not read.
TEST(TemporaryNames, LookAlikesAreNotRead) {
  for (const char* name : {"frame.bmp.77.0badcafe.tmp", ".frame.bmp.77.badcafe.tmp", ".frame.bmp.77.0badcafg.bak",
                           ".frame.bmp.77.0badcafe.old", ".frame.bmp.0.0badcafe.tmp", ".frame.bmp.x7.0badcafe.tmp",
                           "..77.0badcafe.bak", "...77.0badcafe.bak", ".notes.tmp", ".77.0badcafe.tmp"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(ParseTemporaryName(name).has_value());
  }
}

}  // namespace
}  // namespace zil
