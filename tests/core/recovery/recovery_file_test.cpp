#include "core/recovery/recovery_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "core/formats/library/library_file.h"
#include "core/recovery/recovery_folder.h"
#include "support/library_builders.h"
#include "support/library_expectations.h"
#include "support/temp_folder.h"

namespace zil {
namespace {

using test_support::Bytes;
using test_support::ExpectSameLibrary;
using test_support::MakeEntry;
using test_support::MakeLibrary;
using test_support::ReadAll;

RecoverySnapshot SampleSnapshot() {
  RecoverySnapshot snapshot;
  snapshot.Info.Caption = "캐릭터 hum.zil-0";
  snapshot.Info.OriginalPath = "/data/라이브러리/hum.zil";
  snapshot.Info.LastChange = 1765590000;
  snapshot.Library =
      MakeLibrary({MakeEntry(8, 3, 7, -44, 1), MakeEntry(0, 0, -32768, 32767, 2), MakeEntry(4, 5, -1, 1, 3)});
  return snapshot;
}

// What goes in comes out: palette, entries, offsets, caption, path and time. A new
// library (no path) and an empty one as well.
TEST(RecoveryFile, SnapshotReadsBackAsWritten) {
  test_support::TempFolder folder;
  RecoverySnapshot newLibrary;
  newLibrary.Info.Caption = "새 라이브러리-1";
  newLibrary.Info.LastChange = -5;
  newLibrary.Library.Palette = test_support::PatternPalette(7, 2);
  for (const RecoverySnapshot& written : {SampleSnapshot(), newLibrary}) {
    SCOPED_TRACE(written.Info.Caption);
    const std::string path = folder.Path("doc.zilrec");
    WriteRecoveryFile(path, written);
    const RecoverySnapshot read = ReadRecoveryFile(path);
    EXPECT_EQ(read.Info.Caption, written.Info.Caption);
    EXPECT_EQ(read.Info.OriginalPath, written.Info.OriginalPath);
    EXPECT_EQ(read.Info.LastChange, written.Info.LastChange);
    ExpectSameLibrary(read.Library, written.Library);

    const RecoveryInfo info = ReadRecoveryInfo(path);
    EXPECT_EQ(info.Caption, written.Info.Caption);
    EXPECT_EQ(info.OriginalPath, written.Info.OriginalPath);
    EXPECT_EQ(info.LastChange, written.Info.LastChange);
  }
}

// The library inside a recovery file is byte for byte the library file a save writes.
TEST(RecoveryFile, CarriesTheLibraryFileAsSaved) {
  test_support::TempFolder folder;
  const RecoverySnapshot snapshot = SampleSnapshot();
  WriteRecoveryFile(folder.Path("doc.zilrec"), snapshot);
  SaveLibrary(folder.Path("doc.zil"), snapshot.Library);
  const Bytes recovery = ReadAll(folder.Path("doc.zilrec"));
  const Bytes library = ReadAll(folder.Path("doc.zil"));
  const std::size_t start = 32 + snapshot.Info.Caption.size() + snapshot.Info.OriginalPath.size() + 4;
  ASSERT_EQ(recovery.size(), start + library.size() + 4);
  EXPECT_TRUE(std::equal(library.begin(), library.end(), recovery.begin() + static_cast<std::ptrdiff_t>(start)));
}

// Every cut and every changed byte is refused whole, with the file named; the caption and
// path read alone are refused when the change or cut reaches them.
TEST(RecoveryFile, EveryCutAndEveryChangedByteIsRefused) {
  test_support::TempFolder folder;
  const std::string good = folder.Path("good.zilrec");
  const RecoverySnapshot snapshot = SampleSnapshot();
  WriteRecoveryFile(good, snapshot);
  const Bytes bytes = ReadAll(good);
  const std::size_t textsEnd = 32 + snapshot.Info.Caption.size() + snapshot.Info.OriginalPath.size() + 4;
  const std::string path = folder.Path("bad.zilrec");

  auto expectRefused = [&](const Bytes& damaged, bool infoToo) {
    test_support::WriteAll(path, damaged);
    try {
      ReadRecoveryFile(path);
      ADD_FAILURE() << "read";
    } catch (const RecoveryFileError& error) {
      EXPECT_NE(std::string(error.what()).find("cannot restore " + path + ": "), std::string::npos) << error.what();
    }
    EXPECT_THROW(ReadRecoveryBytes(damaged), RecoveryFileError);
    if (infoToo) {
      EXPECT_THROW(ReadRecoveryInfo(path), RecoveryFileError);
    }
  };
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    SCOPED_TRACE("cut at " + std::to_string(size));
    expectRefused(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)), size < textsEnd);
  }
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    SCOPED_TRACE("byte " + std::to_string(at) + " changed");
    Bytes damaged = bytes;
    damaged[at] ^= 0x10;
    // The reserved header bytes are covered by the checksum like all others.
    expectRefused(damaged, at < textsEnd);
  }
  EXPECT_THROW(ReadRecoveryFile(folder.Path("missing.zilrec")), MissingFileError);
}

TEST(RecoveryFolder, StateHomeWhenAbsoluteElseHome) {
  const struct {
    const char* stateHome;
    const char* home;
    std::string expected;
  } cases[] = {
      {"/state", "/home/u", "/state/ziledit/recovery"},
      {"relative/state", "/home/u", "/home/u/.local/state/ziledit/recovery"},
      {"", "/home/u", "/home/u/.local/state/ziledit/recovery"},
      {nullptr, "/home/u", "/home/u/.local/state/ziledit/recovery"},
  };
  for (const auto& c : cases) EXPECT_EQ(RecoveryFolderPath(c.stateHome, c.home), c.expected);
}

TEST(RecoveryFolder, MissingFoldersAreMadePrivate) {
  test_support::TempFolder folder;
  const std::string path = RecoveryFolderPath(folder.Path("state").c_str(), nullptr);
  MakePrivateFolder(path);
  MakePrivateFolder(path);  // already there
  for (const std::string& made : {folder.Path("state"), folder.Path("state/ziledit"), path}) {
    struct stat info {};
    ASSERT_EQ(::stat(made.c_str(), &info), 0) << made;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
  }
  folder.Write("file", "x");
  EXPECT_THROW(MakePrivateFolder(folder.Path("file/sub")), Error);
}

TEST(RecoveryFolder, FolderOthersControlIsRefused) {
  test_support::TempFolder folder;
  const std::string path = folder.Path("recovery");
  MakePrivateFolder(path);
  for (const mode_t mode : {0770, 0702, 0777}) {
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    EXPECT_THROW(MakePrivateFolder(path), Error) << std::oct << mode;
  }
  ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
  EXPECT_NO_THROW(MakePrivateFolder(path));  // others may read, as a home folder's files often are
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give the folder to another user";
  ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  try {
    MakePrivateFolder(path);
    ADD_FAILURE() << "a folder of another user was used";
  } catch (const Error& refused) {
    EXPECT_NE(std::string(refused.what()).find("belongs to another user"), std::string::npos) << refused.what();
  }
}

}  // namespace
}  // namespace zil
