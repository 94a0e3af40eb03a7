#include "core/recovery/recovery_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/library_builders.h"
#include "support/temp_folder.h"

namespace zil {
namespace {

namespace fs = std::filesystem;
using test_support::MakeEntry;
using test_support::MakeLibrary;

RecoverySnapshot Snapshot(const std::string& caption, std::int64_t lastChange) {
  RecoverySnapshot snapshot;
  snapshot.Info.Caption = caption;
  snapshot.Info.OriginalPath = "/data/" + caption + ".zil";
  snapshot.Info.LastChange = lastChange;
  snapshot.Library = MakeLibrary({MakeEntry(4, 2, 1, -1, static_cast<int>(lastChange))});
  return snapshot;
}

std::set<std::string> Captions(const std::vector<RecoveryItem>& items) {
  std::set<std::string> captions;
  for (const RecoveryItem& item : items) captions.insert(item.Info.Caption);
  return captions;
}

class RecoveryStoreTest : public ::testing::Test {
 protected:
  std::string Folder() const { return folder_.Path("recovery"); }
  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const auto& item : fs::recursive_directory_iterator(Folder()))
      names.insert(fs::relative(item.path(), Folder()).string());
    return names;
  }

  // Runs an editor in a child process that writes one recovery file per caption and
  // ends without tidying anything, as a crash would.
  void CrashingEditor(const std::vector<std::string>& captions) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      try {
        RecoveryStore store(Folder());
        for (std::size_t i = 0; i < captions.size(); ++i)
          store.Write("d" + std::to_string(i), Snapshot(captions[i], static_cast<std::int64_t>(i)));
        ::_exit(0);  // before the store's destructor: only the system lets go of the lock
      } catch (...) {
        ::_exit(1);
      }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  test_support::TempFolder folder_;
};

// A running editor's files are never offered to another one; its own closes and saves
// take them away, and a clean end leaves nothing behind.
TEST_F(RecoveryStoreTest, RunningEditorsKeepTheirFiles) {
  {
    RecoveryStore first(Folder());
    RecoveryStore second(Folder());
    EXPECT_NE(first.Identity(), second.Identity());
    first.Write("a", Snapshot("a", 1));
    first.Write("b", Snapshot("b", 2));
    second.Write("a", Snapshot("other a", 3));  // the same document id in another editor
    EXPECT_TRUE(second.ClaimOrphans().empty());
    EXPECT_TRUE(first.ClaimOrphans().empty());
    EXPECT_EQ(ReadRecoveryFile(first.FilePath("a")).Info.Caption, "a");
    EXPECT_EQ(ReadRecoveryFile(second.FilePath("a")).Info.Caption, "other a");

    first.Write("a", Snapshot("a again", 4));
    EXPECT_EQ(ReadRecoveryFile(first.FilePath("a")).Info.Caption, "a again");
    for (const char* id : {"a", "b"}) first.Remove(id);
    first.Remove("a");  // already gone
    second.Remove("a");
    EXPECT_THROW(first.Write("../x", Snapshot("x", 5)), Error);
  }
  EXPECT_TRUE(Listing().empty());
}

// The files of an editor that ended without removing them (a store destroyed with files
// left, and a process that ends abruptly) are taken over by exactly one later editor,
// read back whole and removed once discarded.
TEST_F(RecoveryStoreTest, FilesOfAGoneEditorAreTakenOverOnce) {
  { RecoveryStore(Folder()).Write("x", Snapshot("left by a store", 7)); }
  CrashingEditor({"crash 1", "crash 2"});
  {
    RecoveryStore taker(Folder());
    RecoveryStore late(Folder());
    const std::vector<RecoveryItem> items = taker.ClaimOrphans();
    EXPECT_EQ(Captions(items), (std::set<std::string>{"left by a store", "crash 1", "crash 2"}));
    EXPECT_TRUE(late.ClaimOrphans().empty());
    EXPECT_EQ(taker.ClaimOrphans().size(), items.size());  // still there until discarded
    for (const RecoveryItem& item : items) {
      EXPECT_EQ(item.Problem, "");
      const RecoverySnapshot restored = taker.Read(item);
      EXPECT_EQ(restored.Info.Caption, item.Info.Caption);
      EXPECT_EQ(restored.Info.OriginalPath, "/data/" + item.Info.Caption + ".zil");
      EXPECT_EQ(restored.Library.Count(), 1);
      taker.Discard(item);
    }
    EXPECT_THROW(late.Discard(items.front()), Error);  // not one it took over
    EXPECT_TRUE(taker.ClaimOrphans().empty());
  }
  EXPECT_TRUE(Listing().empty());
}

// Editors starting at once split the files of gone editors between them: each file goes
// to exactly one of them.
TEST_F(RecoveryStoreTest, EditorsStartingAtOnceNeverTakeOneFileTwice) {
  std::set<std::string> all;
  for (int editor = 0; editor < 6; ++editor) {
    const std::vector<std::string> captions = {"e" + std::to_string(editor) + "a", "e" + std::to_string(editor) + "b"};
    CrashingEditor(captions);
    all.insert(captions.begin(), captions.end());
  }
  RecoveryStore first(Folder());
  RecoveryStore second(Folder());
  std::vector<RecoveryItem> firstItems, secondItems;
  std::thread racer([&] { firstItems = first.ClaimOrphans(); });
  secondItems = second.ClaimOrphans();
  racer.join();
  std::set<std::string> taken = Captions(firstItems);
  for (const std::string& caption : Captions(secondItems)) EXPECT_TRUE(taken.insert(caption).second) << caption;
  EXPECT_EQ(taken, all);
  EXPECT_EQ(firstItems.size() + secondItems.size(), all.size());
}

// A damaged file is offered with its problem, naming it, and is never read half; files a
// gone process with this editor's own id left are offered, not overwritten.
TEST_F(RecoveryStoreTest, DamagedAndSameIdFilesAreOffered) {
  std::string stalePath;
  {
    RecoveryStore gone(Folder());
    gone.Write("a", Snapshot("same id", 1));
    gone.Write("b", Snapshot("damaged", 2));
    stalePath = gone.FilePath("a");
    fs::resize_file(gone.FilePath("b"), 40);
  }
  // Something in the way of taking over one editor's files keeps no other file back.
  fs::create_directories(Folder() + "/editor-stray.lock");
  RecoveryStore store(Folder());  // takes the same id: that lock is free again
  ASSERT_EQ(store.FilePath("a"), stalePath);
  store.Write("a", Snapshot("mine", 3));
  const std::vector<RecoveryItem> items = store.ClaimOrphans();
  ASSERT_EQ(items.size(), 3u);
  std::vector<RecoveryItem> problems;
  std::copy_if(items.begin(), items.end(), std::back_inserter(problems),
               [](const RecoveryItem& i) { return !i.Problem.empty(); });
  ASSERT_EQ(problems.size(), 2u);
  for (const RecoveryItem& problem : problems) {
    EXPECT_NE(problem.Problem.find(problem.Path), std::string::npos) << problem.Problem;
    EXPECT_THROW(store.Read(problem), Error);
    if (problem.Path.ends_with("editor-stray")) {
      EXPECT_THROW(store.Discard(problem), Error);
    }
  }
  EXPECT_EQ(Captions(items).count("same id"), 1u);
  EXPECT_EQ(ReadRecoveryFile(store.FilePath("a")).Info.Caption, "mine");
}

// Files taken over by editors that end without restoring them pass on to the next one, a
// damaged one too: their names never grow, and discarding removes the damaged one.
TEST_F(RecoveryStoreTest, TakenOverNamesNeverGrowAndDamagedFilesCanBeDiscarded) {
  {
    RecoveryStore gone(Folder());
    gone.Write("a", Snapshot("kept", 1));
    gone.Write("b", Snapshot("damaged", 2));
    fs::resize_file(gone.FilePath("b"), 40);
  }
  // Each in a process of its own, as editors are: each takes over what the one before left.
  for (int editor = 0; editor < 12; ++editor) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      try {
        RecoveryStore taker(Folder());
        ::_exit(taker.ClaimOrphans().size() == 2 ? 0 : 1);
      } catch (...) {
        ::_exit(2);
      }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "editor " << editor;
  }
  for (const std::string& name : Listing()) EXPECT_LE(name.size(), 60u) << name;
  RecoveryStore last(Folder());
  for (const RecoveryItem& item : last.ClaimOrphans()) {
    if (item.Problem.empty()) {
      EXPECT_EQ(last.Read(item).Info.Caption, "kept");
    } else {
      last.Discard(item);
    }
  }
  const std::vector<RecoveryItem> left = last.ClaimOrphans();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].Problem, "");
}

}  // namespace
}  // namespace zil
