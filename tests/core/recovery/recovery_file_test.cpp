/*
 * Checks recovery files end to end: snapshots written by WriteRecoveryFile come back whole through
 * ReadRecoveryFile and in part through ReadRecoveryInfo, version-one files still read, and every
 * cut or changed byte of a one-snapshot file is refused with the path in the message. It also
 * checks how RecoveryFolderPath picks the folder from the state and home folders, and that
 * MakePrivateFolder makes missing folders with mode 0700 and refuses ones the group or others can
 * write, or that belong to another user.
 */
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
#include "support/version1_recovery_file.h"

namespace zil {
namespace {

using test_support::Bytes;
using test_support::ExpectSameLibrary;
using test_support::MakeEntry;
using test_support::MakeLibrary;
using test_support::ReadAll;

// Non-ASCII caption and path, an image with no pixels and the extreme offsets -32768 and 32767, so
// text and offset ranges are both covered by a round trip.
RecoverySnapshot SampleSnapshot() {
  RecoverySnapshot snapshot;
  snapshot.Info.Caption = "캐릭터 hum.zil-0";
  snapshot.Info.OriginalPath = "/data/라이브러리/hum.zil";
  snapshot.Info.LastChange = 1765590000;
  snapshot.Library =
      MakeLibrary({MakeEntry(8, 3, 7, -44, 1), MakeEntry(0, 0, -32768, 32767, 2), MakeEntry(4, 5, -1, 1, 3)});
  return snapshot;
}

// What goes in comes out: palette, entries, offsets, caption, path, time and the
// original file's identity. A new library (no path) and an empty one as well.
TEST(RecoveryFile, SnapshotReadsBackAsWritten) {
  test_support::TempFolder folder;
  // No original path or file, a negative LastChange, a patterned palette and no entries.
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
    EXPECT_EQ(read.Info.OriginalFile, written.Info.OriginalFile);
    ExpectSameLibrary(read.Library, written.Library);

    // The header-only read must agree with the full read on every field.
    const RecoveryInfo info = ReadRecoveryInfo(path);
    EXPECT_EQ(info.Caption, written.Info.Caption);
    EXPECT_EQ(info.OriginalPath, written.Info.OriginalPath);
    EXPECT_EQ(info.LastChange, written.Info.LastChange);
    EXPECT_EQ(info.OriginalFile, written.Info.OriginalFile);
  }
}

// Files that editors before the journal left behind are read as they were written, and
// refused when cut short or changed.
TEST(RecoveryFile, VersionOneFilesAreStillRead) {
  test_support::TempFolder folder;
  const RecoverySnapshot snapshot = SampleSnapshot();
  const std::string path = folder.Path("old.zilrec");
  const Bytes bytes = test_support::Version1RecoveryBytes(snapshot);
  test_support::WriteAll(path, bytes);
  const RecoverySnapshot read = ReadRecoveryFile(path);
  EXPECT_EQ(read.Info.Caption, snapshot.Info.Caption);
  EXPECT_EQ(read.Info.OriginalPath, snapshot.Info.OriginalPath);
  // Version-one files carry no original file identity, so it reads back empty.
  EXPECT_FALSE(read.Info.OriginalFile.has_value());
  ExpectSameLibrary(read.Library, snapshot.Library);
  EXPECT_EQ(ReadRecoveryInfo(path).LastChange, snapshot.Info.LastChange);
  // Each position is both flipped and used as a cut length, and both must throw.
  for (const std::size_t at : {std::size_t{9}, std::size_t{40}, bytes.size() - 30}) {
    Bytes damaged = bytes;
    damaged[at] ^= 0x10;
    EXPECT_THROW(ReadRecoveryBytes(damaged), RecoveryFileError) << at;
    EXPECT_THROW(ReadRecoveryBytes(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at))),
                 RecoveryFileError)
        << at;
  }
}

// Where the snapshot record of a journal of one snapshot begins.
std::size_t SnapshotRecordStart(const Bytes& journal) {
  const auto get32 = [&](std::size_t at) {
    return std::uint32_t{journal[at]} | (std::uint32_t{journal[at + 1]} << 8) | (std::uint32_t{journal[at + 2]} << 16) |
           (std::uint32_t{journal[at + 3]} << 24);
  };
  // Records start after the 16-byte header; each is a 4-byte type, a 4-byte length, the payload
  // and 4 more bytes, so a record at 16 with length 100 is followed by one at 128; the loop stops
  // at type 2.
  std::size_t at = 16;
  while (get32(at) != 2) at += 8 + get32(at + 4) + 4;
  return at;
}

// A file of one snapshot has nothing to fall back on: every cut and every changed byte is
// refused whole, with the file named. What the restore question shows is refused when the
// change reaches the header or the snapshot (the pixel blocks are checked when restored).
TEST(RecoveryFile, EveryCutAndEveryChangedByteIsRefused) {
  test_support::TempFolder folder;
  const std::string good = folder.Path("good.zilrec");
  RecoverySnapshot snapshot = SampleSnapshot();
  // An identity is set so its bytes are in the file and get changed too.
  snapshot.Info.OriginalFile = FileIdentity{1, 2, 3, 4, 5};
  WriteRecoveryFile(good, snapshot);
  const Bytes bytes = ReadAll(good);
  const std::size_t snapshotStart = SnapshotRecordStart(bytes);
  const std::string path = folder.Path("bad.zilrec");

  // A refusal must name the path after "cannot restore"; the bytes reader must refuse too, and the
  // info reader only when infoToo.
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
    expectRefused(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)), true);
  }
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    SCOPED_TRACE("byte " + std::to_string(at) + " changed");
    Bytes damaged = bytes;
    damaged[at] ^= 0x10;
    // Bytes between the header and the snapshot record are pixel blocks, which the info read does
    // not check.
    expectRefused(damaged, at < 16 || at >= snapshotStart);
  }
  // A missing file is a different error from a damaged one.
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
  // An absolute state home is used as is; a relative, empty or null one falls back to .local/state
  // under home.
  for (const auto& c : cases) EXPECT_EQ(RecoveryFolderPath(c.stateHome, c.home), c.expected);
}

TEST(RecoveryFolder, MissingFoldersAreMadePrivate) {
  test_support::TempFolder folder;
  // Home is null here; the absolute state path is the one used.
  const std::string path = RecoveryFolderPath(folder.Path("state").c_str(), nullptr);
  MakePrivateFolder(path);
  MakePrivateFolder(path);  // already there
  for (const std::string& made : {folder.Path("state"), folder.Path("state/ziledit"), path}) {
    struct stat info {};
    ASSERT_EQ(::stat(made.c_str(), &info), 0) << made;
    // Every folder made on the way, not only the last, gets mode 0700.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
  }
  folder.Write("file", "x");
  // A path through a regular file cannot be made and throws.
  EXPECT_THROW(MakePrivateFolder(folder.Path("file/sub")), Error);
}

TEST(RecoveryFolder, FolderOthersControlIsRefused) {
  test_support::TempFolder folder;
  const std::string path = folder.Path("recovery");
  MakePrivateFolder(path);
  // Modes that give the group or others write access are refused.
  for (const mode_t mode : {0770, 0702, 0777}) {
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    EXPECT_THROW(MakePrivateFolder(path), Error) << std::oct << mode;
  }
  ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
  EXPECT_NO_THROW(MakePrivateFolder(path));  // others may read, as a home folder's files often are
  // Giving the folder to another user needs root, so the owner check runs only as root.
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
