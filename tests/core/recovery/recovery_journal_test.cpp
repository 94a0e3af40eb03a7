#include "core/recovery/recovery_journal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/faulty_file_system.h"
#include "support/library_builders.h"
#include "support/library_expectations.h"
#include "support/temp_folder.h"

namespace zil {
namespace {

using test_support::ExpectSameLibrary;
using test_support::MakeEntry;
using test_support::MakeLibrary;

RecoverySnapshot Snapshot(ImageLibrary library, std::int64_t lastChange = 1700000000) {
  RecoverySnapshot snapshot;
  snapshot.Info = {"hero.zil - 1", "/home/artist/hero.zil", lastChange, FileIdentity{123, 456, 789, 10, 11}};
  snapshot.Library = std::move(library);
  return snapshot;
}

RecoverySnapshot ReadBack(const std::string& path) {
  RecoverySnapshot snapshot;
  const std::string reason = ReadJournal(test_support::ReadAll(path), snapshot);
  EXPECT_EQ(reason, "");
  return snapshot;
}

void ExpectSameSnapshot(const RecoverySnapshot& read, const RecoverySnapshot& written) {
  EXPECT_EQ(read.Info.Caption, written.Info.Caption);
  EXPECT_EQ(read.Info.OriginalPath, written.Info.OriginalPath);
  EXPECT_EQ(read.Info.LastChange, written.Info.LastChange);
  EXPECT_EQ(read.Info.OriginalFile, written.Info.OriginalFile);
  ExpectSameLibrary(read.Library, written.Library);
}

// A library of `count` images of 64 x 64 (4 KiB of pixels each), two of which share bytes
// and one of which has none.
ImageLibrary LargeLibrary(int count) {
  ImageLibrary library = MakeLibrary({});
  for (int i = 0; i < count; ++i) library.Append(MakeEntry(64, 64, i % 50, -i % 70, i));
  library.Append(library.At(0));
  library.Append(ImageEntry{});
  return library;
}

TEST(RecoveryJournalTest, EachWriteAfterTheFirstAddsOnlyWhatChanged) {
  test_support::TempFolder folder;
  const std::string path = folder.Path("doc.zilrec");
  RecoveryJournal journal(path);
  RecoverySnapshot snapshot = Snapshot(LargeLibrary(1000));
  journal.Write(snapshot);
  EXPECT_GT(journal.LastWriteBytes(), 1000u * 4096u);
  ExpectSameSnapshot(ReadBack(path), snapshot);

  // An offset changed: the entry list goes out again, no pixels.
  snapshot.Library.At(5).PX = 1234;
  snapshot.Info.LastChange += 4;
  journal.Write(snapshot);
  EXPECT_LT(journal.LastWriteBytes(), 1002u * 12u + kPaletteBytes + 200u);
  ExpectSameSnapshot(ReadBack(path), snapshot);

  // Images deleted and one new: only the new one's pixels go out.
  snapshot.Library.RemoveRange(10, 500);
  snapshot.Library.Append(MakeEntry(30, 7, 1, 2, 99));
  snapshot.Info.OriginalFile.reset();
  journal.Write(snapshot);
  EXPECT_LT(journal.LastWriteBytes(), 503u * 12u + kPaletteBytes + 200u + 32u * 7u);
  ExpectSameSnapshot(ReadBack(path), snapshot);
  RecoveryInfo info;
  const RegularFile file(path);
  EXPECT_EQ(ReadJournalInfo(file, info), "");
  EXPECT_EQ(info.LastChange, snapshot.Info.LastChange);
  EXPECT_FALSE(info.OriginalFile.has_value());
}

// A write killed part way leaves a record cut short at the end: the snapshot before it
// is what comes back, whatever the cut.
TEST(RecoveryJournalTest, AWriteCutShortLeavesTheSnapshotBefore) {
  test_support::TempFolder folder;
  const std::string path = folder.Path("doc.zilrec");
  RecoveryJournal journal(path);
  const RecoverySnapshot first = Snapshot(MakeLibrary({MakeEntry(5, 3, 1, 2, 1), MakeEntry(9, 9, 3, 4, 2)}));
  journal.Write(first);
  const auto firstBytes = test_support::ReadAll(path).size();
  RecoverySnapshot second = first;
  second.Library.Append(MakeEntry(17, 4, -5, -6, 3));
  second.Info.LastChange += 10;
  journal.Write(second);
  const auto whole = test_support::ReadAll(path);
  for (std::size_t cut = firstBytes; cut < whole.size(); cut += 7) {
    SCOPED_TRACE(cut);
    RecoverySnapshot read;
    ASSERT_EQ(ReadJournal(std::span(whole).first(cut), read), "");
    ExpectSameSnapshot(read, first);
  }
  auto flipped = whole;
  flipped[whole.size() - 20] ^= 0x40;  // a byte of the last snapshot changed
  RecoverySnapshot read;
  ASSERT_EQ(ReadJournal(flipped, read), "");
  ExpectSameSnapshot(read, first);
  EXPECT_NE(ReadJournal(std::span(whole).first(firstBytes - 1), read), "");
}

TEST(RecoveryJournalTest, FileMostlyOfUnusedBlocksIsWrittenAnew) {
  test_support::TempFolder folder;
  const std::string path = folder.Path("doc.zilrec");
  RecoveryJournal journal(path);
  RecoverySnapshot snapshot = Snapshot(LargeLibrary(3000));  // 12 MiB of pixels
  journal.Write(snapshot);
  for (int round = 0; round < 4; ++round) {  // each round replaces every image's pixels
    ImageLibrary replaced = MakeLibrary({});
    for (int i = 0; i < 3000; ++i) replaced.Append(MakeEntry(64, 64, 0, 0, 10000 * (round + 1) + i));
    snapshot.Library = std::move(replaced);
    journal.Write(snapshot);
  }
  EXPECT_LT(test_support::ReadAll(path).size(), 2u * 3000u * 4096u + (16u << 20));
  ExpectSameSnapshot(ReadBack(path), snapshot);
}

// Every call of a write that fails, at every place: the file keeps a whole snapshot, the
// one before unless only the flush failed, and the next write starts the file over.
TEST(RecoveryJournalTest, AFailedWriteKeepsTheSnapshotBeforeAndTheNextStartsOver) {
  test_support::TempFolder folder;
  const std::string path = folder.Path("doc.zilrec");
  const RecoverySnapshot first = Snapshot(MakeLibrary({MakeEntry(5, 3, 1, 2, 1)}));
  RecoverySnapshot second = first;
  second.Library.Append(MakeEntry(8, 8, 0, 0, 2));
  for (int failAt = 1;; ++failAt) {
    SCOPED_TRACE(failAt);
    test_support::FaultyFileSystem fs;
    RecoveryJournal journal(path, fs);
    journal.Write(first);
    fs.calls = 0;
    fs.failAt = failAt;
    try {
      journal.Write(second);
      if (fs.calls < failAt) break;  // every call of the write has failed once
    } catch (const FileWriteError&) {
      // A flush that failed may or may not have kept what was written before it.
      const RecoverySnapshot read = ReadBack(path);
      ExpectSameSnapshot(read, read.Library.Count() == first.Library.Count() ? first : second);
    }
    fs.failAt = 0;
    journal.Write(second);
    ExpectSameSnapshot(ReadBack(path), second);
  }
}

TEST(RecoveryJournalTest, DamagedJournalsAreRefused) {
  const std::vector<std::uint8_t> header = {'Z', 'I', 'L', 'R', 'E', 'C', 'O', 'V', 2, 0, 0, 0, 0, 0, 0, 0};
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"empty", {}, "header"},
      {"other kind", {'Z', 'I', 'L', 'X', 'E', 'C', 'O', 'V', 2, 0, 0, 0, 0, 0, 0, 0}, "not a recovery file"},
      {"header only", header, "no whole snapshot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecoverySnapshot read;
    EXPECT_NE(ReadJournal(c.bytes, read).find(c.reason), std::string::npos);
  }
}

}  // namespace
}  // namespace zil
