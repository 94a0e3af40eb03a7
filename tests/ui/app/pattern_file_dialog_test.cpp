// The file dialog's name box: a wildcard pattern narrows the listing and is never
// taken as a file name; a plain name confirms the dialog.
#include "ui/app/pattern_file_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <algorithm>

#include "ui/support/window_test_support.h"

namespace zil::ui::test {
namespace {

TEST(NamePatterns, WildcardsMakeAPatternAndPlainNamesDoNot) {
  const struct {
    const char* text;
    QStringList patterns;
  } cases[] = {{"*.bmp", {"*.bmp"}},   {" *.pal ", {"*.pal"}}, {"*.bmp;*.dib", {"*.bmp", "*.dib"}},
               {"a?.bmp", {"a?.bmp"}}, {"a.bmp", {}},          {"", {}}};
  for (const auto& c : cases) EXPECT_EQ(NamePatterns(QString::fromUtf8(c.text)), c.patterns) << c.text;
}

class PatternDialogTest : public ::testing::Test {
 protected:
  PatternDialogTest() {
    for (const char* name : {"a.bmp", "b.bmp", "c.pal", "d.txt", "art/e.bmp"}) {
      QDir(dir.Path()).mkpath(QStringLiteral("art"));
      dir.Write(QString::fromUtf8(name), "x");
    }
  }

  // The names the dialog lists in its folder, once the folder has been read.
  static QStringList Listed(QFileDialog& dialog) {
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    QStringList names;
    const bool read = QTest::qWaitFor([&] {
      names.clear();
      const QModelIndex root = view->rootIndex();
      for (int row = 0; row < view->model()->rowCount(root); ++row)
        names << view->model()->index(row, 0, root).data().toString();
      return !names.isEmpty();
    });
    EXPECT_TRUE(read) << "the folder was never listed";
    names.sort();
    return names;
  }

  TempDir dir;
};

TEST_F(PatternDialogTest, TheStartingPatternNarrowsTheListingWithoutAFilterList) {
  FileRequest request;
  request.InitialName = QStringLiteral("*.bmp");
  request.Multiple = true;
  PatternFileDialog dialog(nullptr, request);
  dialog.setDirectory(dir.Path());
  EXPECT_EQ(dialog.NameBoxText(), "*.bmp");
  EXPECT_EQ(dialog.nameFilters(), QStringList{"*.bmp"});
  EXPECT_TRUE(dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->isHidden());
  EXPECT_EQ(Listed(dialog), (QStringList{"a.bmp", "art", "b.bmp"}));
}

TEST_F(PatternDialogTest, ConfirmingAPatternReFiltersAndAFileNameConfirms) {
  FileRequest request;
  request.InitialName = QStringLiteral("*.bmp");
  PatternFileDialog dialog(nullptr, request);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setDirectory(dir.Path());
  auto* nameBox = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(nameBox, nullptr);

  dialog.accept();  // the starting pattern is not looked for as a file
  EXPECT_NE(dialog.result(), QDialog::Accepted);

  nameBox->setText(QStringLiteral("*.pal"));
  QTest::keyClick(nameBox, Qt::Key_Return);
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.nameFilters(), QStringList{"*.pal"});
  EXPECT_EQ(dialog.NameBoxText(), "*.pal");

  // A folder before the pattern opens it.
  nameBox->setText(QStringLiteral("art/*.bmp"));
  dialog.accept();
  EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(dir.File("art")).canonicalPath());
  EXPECT_EQ(dialog.NameBoxText(), "*.bmp");
  EXPECT_EQ(Listed(dialog), QStringList{"e.bmp"});

  nameBox->setText(QStringLiteral("e.bmp"));
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.selectedFiles(), QStringList{QDir(dialog.directory()).absoluteFilePath("e.bmp")});
}

// With a filter list (the library dialogs) a typed pattern comes first, the list after it.
TEST_F(PatternDialogTest, ATypedPatternLeadsTheRequestsFilterList) {
  FileRequest request;
  request.Filter = QStringLiteral("ZIL|*.zil|All Files|*.*");
  PatternFileDialog dialog(nullptr, request);
  EXPECT_EQ(dialog.nameFilters(), (QStringList{"ZIL (*.zil)", "All Files (*.*)"}));
  dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("*.txt"));
  dialog.accept();
  EXPECT_EQ(dialog.nameFilters(), (QStringList{"*.txt", "ZIL (*.zil)", "All Files (*.*)"}));
  EXPECT_EQ(dialog.selectedNameFilter(), "*.txt");
}

}  // namespace
}  // namespace zil::ui::test
