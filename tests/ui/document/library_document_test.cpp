// The document object: its edits are exact inverses of each other and say precisely
// what changed; long work runs on the worker and ends on the document's thread.
#include "ui/document/library_document.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <functional>

#include "core/formats/library/library_file.h"
#include "core/import_export/bitmap_import.h"
#include "ui/document/commands/change_offsets_command.h"
#include "ui/document/jobs/library_file_jobs.h"
#include "ui/support/window_test_support.h"

namespace zil::ui::test {
namespace {

std::vector<ImageEntry> EntriesWithPX(std::initializer_list<int> pxs) {
  std::vector<ImageEntry> entries;
  for (int px : pxs) entries.push_back(SolidEntry(4, 2, 1, px, 0));
  return entries;
}

std::vector<int> PXs(const LibraryDocument& document) {
  std::vector<int> pxs;
  for (int i = 0; i < document.count(); ++i) pxs.push_back(document.entryAt(i)->PX);
  return pxs;
}

QString Bitmap(const char* name) { return QString::fromUtf8(ZIL_TESTDATA_DIR "/bmpsuite/g/") + name; }

TEST(LibraryDocumentTest, EditsAreInversesAndSayWhatChanged) {
  LibraryDocument document;
  QSignalSpy inserted(&document, &LibraryDocument::entriesInserted);
  QSignalSpy removed(&document, &LibraryDocument::entriesRemoved);
  QSignalSpy offsets(&document, &LibraryDocument::offsetsChanged);
  QSignalSpy palette(&document, &LibraryDocument::paletteChanged);
  QSignalSpy saved(&document, &LibraryDocument::savedChanged);
  EXPECT_TRUE(document.isSaved());
  const quint64 start = document.revision();

  document.insertEntries(0, EntriesWithPX({0, 1, 2, 3}));
  document.insertEntries(99, EntriesWithPX({9}));  // past the end: appended
  EXPECT_EQ(PXs(document), (std::vector<int>{0, 1, 2, 3, 9}));
  ASSERT_EQ(inserted.size(), 2);
  EXPECT_EQ(inserted[1], (QList<QVariant>{4, 1}));
  EXPECT_FALSE(document.isSaved());
  EXPECT_EQ(saved.size(), 1);

  std::vector<ImageEntry> taken = document.removeEntries(1, 2);
  EXPECT_EQ(PXs(document), (std::vector<int>{0, 3, 9}));
  EXPECT_EQ(removed.takeFirst(), (QList<QVariant>{1, 2}));
  document.insertEntries(1, std::move(taken));  // the inverse
  EXPECT_EQ(PXs(document), (std::vector<int>{0, 1, 2, 3, 9}));
  EXPECT_EQ(document.removeEntries(3, 10).size(), 2u);  // cut to the entries there are
  EXPECT_EQ(removed.takeFirst(), (QList<QVariant>{3, 2}));

  document.setOffsets(2, 70000, -5);  // the low 16 bits
  EXPECT_EQ(document.entryAt(2)->PX, 70000 - 65536);
  EXPECT_EQ(document.entryAt(2)->PY, -5);
  EXPECT_EQ(offsets.takeFirst(), (QList<QVariant>{2}));
  document.setOffsets(2, 70000, -5);  // the same values: no change
  document.setOffsets(7, 1, 1);       // no such entry
  EXPECT_TRUE(offsets.isEmpty());
  EXPECT_EQ(document.entryAt(7), nullptr);

  // A palette is a change like any other.
  document.setSaved(true);
  PaletteBytes colours{};
  colours[5] = 9;
  const PaletteBytes old = document.replacePalette(colours);
  EXPECT_EQ(palette.size(), 1);
  EXPECT_FALSE(document.isSaved());
  document.replacePalette(old);
  EXPECT_EQ(document.palette(), old);
  EXPECT_EQ(palette.size(), 2);

  EXPECT_EQ(document.revision(), start + 8);
}

TEST(LibraryDocumentTest, ClearKeepsThePaletteAndForgetsTheFile) {
  TempDir dir;
  LibraryDocument document;
  PaletteBytes colours{};
  colours[0] = 1;
  document.replacePalette(colours);
  document.appendEntries(EntriesWithPX({1}));
  LibraryFileJobs jobs(document);
  ASSERT_TRUE(jobs.startSave(dir.File("a.zil")));
  jobs.waitUntilIdle();
  EXPECT_EQ(document.filePath(), dir.File("a.zil"));
  document.clear();
  EXPECT_EQ(document.count(), 0);
  EXPECT_EQ(document.palette(), colours);
  EXPECT_TRUE(document.filePath().isEmpty());
  EXPECT_TRUE(document.isSaved());
}

// Locks nest: the document is busy from the first to the last, and takes only the
// edits a holder lets through meanwhile.
TEST(LibraryDocumentTest, AnEditLockLetsOnlyItsHoldersEditsThrough) {
  LibraryDocument document;
  QSignalSpy busy(&document, &LibraryDocument::busyChanged);
  {
    LibraryDocument::EditLock outer(document);
    {
      LibraryDocument::EditLock inner(document);
      inner.letThrough([&] { document.appendEntries(EntriesWithPX({1})); });
      document.appendEntries(EntriesWithPX({2}));
    }
    EXPECT_TRUE(document.isBusy());
    document.setOffsets(0, 3, 3);
  }
  EXPECT_FALSE(document.isBusy());
  EXPECT_EQ(PXs(document), (std::vector<int>{1}));
  EXPECT_EQ(busy, (QList<QList<QVariant>>{{true}, {false}}));
}

// A running save or import holds the document's edit lock: the user's edits, undo and
// redo do nothing until it ends, and then go in as usual.
TEST(LibraryDocumentTest, AnEditDuringASaveOrImportIsRefusedAndGoesInAfter) {
  TempDir dir;
  const struct {
    const char* job;
    std::function<bool(LibraryFileJobs&)> start;
    int stepsAfter;  // the import is a step of its own
  } cases[] = {
      {"save", [&](LibraryFileJobs& jobs) { return jobs.startSave(dir.File("a.zil")); }, 2},
      {"import", [](LibraryFileJobs& jobs) { return jobs.startImport({Bitmap("pal8.bmp")}, 252); }, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.job);
    LibraryDocument document;
    document.appendEntries(EntriesWithPX({1, 2}));
    LibraryFileJobs jobs(document);
    const auto moveFirst = [&] { return document.edit(std::make_unique<ChangeOffsetsCommand>(document, 0, 9, 9)); };
    document.edit(std::make_unique<ChangeOffsetsCommand>(document, 1, 5, 5));
    ASSERT_TRUE(c.start(jobs));

    EXPECT_FALSE(moveFirst());
    EXPECT_FALSE(document.canUndo());
    document.undo();
    document.removeEntries(0, 1);
    EXPECT_EQ(PXs(document), (std::vector<int>{1, 5}));

    jobs.waitUntilIdle();
    EXPECT_FALSE(document.isBusy());
    EXPECT_TRUE(moveFirst());
    EXPECT_EQ(document.entryAt(0)->PX, 9);
    EXPECT_EQ(document.entryAt(1)->PX, 5);
    EXPECT_EQ(document.history().count(), c.stepsAfter);
  }
}

// Loads swap in a whole library on the document's thread, or leave it as it was.
TEST(LibraryDocumentTest, ALoadReplacesTheLibraryOnlyWhenTheWholeFileWasRead) {
  TempDir dir;
  ImageLibrary written;
  for (int i = 0; i < 250; ++i) written.Append(SolidEntry(8, 4, 1, i));
  written.Palette[3] = 77;
  const QString path = dir.File("lib.zil");
  ASSERT_NO_THROW(SaveLibrary(path.toStdString(), written));
  const QString bad = dir.Write("bad.zil", "not a library");

  LibraryDocument document;
  document.appendEntries(EntriesWithPX({5}));
  LibraryFileJobs jobs(document);
  QSignalSpy finished(&jobs, &LibraryFileJobs::finished);
  QSignalSpy progress(&jobs, &LibraryFileJobs::progressAdvanced);
  std::vector<Qt::HANDLE> threads;
  QObject::connect(&document, &LibraryDocument::libraryReset, [&] { threads.push_back(QThread::currentThreadId()); });

  ASSERT_TRUE(jobs.startLoad(bad));
  EXPECT_TRUE(document.isBusy());
  EXPECT_FALSE(jobs.startLoad(path));             // one piece of work at a time
  document.insertEntries(0, EntriesWithPX({6}));  // no edits while busy
  jobs.waitUntilIdle();
  EXPECT_EQ(PXs(document), (std::vector<int>{5}));
  ASSERT_EQ(finished.size(), 1);
  EXPECT_FALSE(finished[0][0].toBool());
  EXPECT_TRUE(finished[0][1].toString().startsWith(bad + ": "));

  ASSERT_TRUE(jobs.startLoad(path));
  jobs.waitUntilIdle();
  EXPECT_EQ(document.count(), 250);
  EXPECT_EQ(document.palette()[3], 77);
  EXPECT_EQ(document.filePath(), path);
  EXPECT_FALSE(document.isSaved());  // a load leaves the saved state as it was
  EXPECT_EQ(finished[1], (QList<QVariant>{true, QString()}));
  EXPECT_EQ(progress.size(), 3);  // after images 0, 100 and 200
  EXPECT_EQ(threads, std::vector<Qt::HANDLE>{QThread::currentThreadId()});
}

// Each file's colour table goes into the palette as it is read, a missing file is
// skipped, and a failing file ends the run with what came before kept.
TEST(LibraryDocumentTest, AnImportAppliesEachFileInOrder) {
  TempDir dir;
  const QString broken = dir.Write("broken.bmp", "XX not a bitmap file");
  const QStringList files{Bitmap("pal4.bmp"), dir.File("missing.bmp"), Bitmap("rgb24.bmp"), broken, Bitmap("pal8.bmp")};
  ImageLibrary expected;
  for (int i : {0, 2}) ImportBitmapFile(expected, files[i].toStdString(), 252);

  LibraryDocument document;
  document.setSaved(true);
  LibraryFileJobs jobs(document);
  QSignalSpy finished(&jobs, &LibraryFileJobs::finished);
  ASSERT_TRUE(jobs.startImport(files, 252));
  jobs.waitUntilIdle();
  ASSERT_EQ(document.count(), 2);
  EXPECT_EQ(document.entryAt(1)->Pixels, expected.At(1).Pixels);  // mapped to pal4's colours
  EXPECT_EQ(document.palette(), expected.Palette);
  EXPECT_FALSE(document.isSaved());
  ASSERT_EQ(finished.size(), 1);
  EXPECT_FALSE(finished[0][0].toBool());
  EXPECT_TRUE(finished[0][1].toString().startsWith(broken)) << finished[0][1].toString().toStdString();
}

}  // namespace
}  // namespace zil::ui::test
