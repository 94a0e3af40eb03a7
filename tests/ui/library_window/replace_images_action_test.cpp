// Replace… in the grid menu: the selected image and those after it redrawn from picture
// files as the core computes it, offsets kept, as one step that undoes exactly.
#include <QAction>
#include <QFile>

#include "core/edits/replace_images.h"
#include "core/formats/sprite_sheet/sprite_sheet.h"
#include "support/library_builders.h"
#include "support/library_expectations.h"
#include "support/picture_files.h"
#include "ui/support/window_test_support.h"
#include "ui/widgets/spin_field.h"

namespace zil::ui::test {
namespace {

using zil::test_support::ExpectSameImages;
using zil::test_support::MakeEntry;
using zil::test_support::PatternPalette;

// Each test starts on a list window holding three images.
class ReplaceImagesAction : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window = OpenNewWithThreeImages();
  }

  // An indexed bitmap drawing `entry`'s pixels with colours of its own.
  QString Bitmap(const char* name, const ImageEntry& entry) {
    const QString path = dir.File(name);
    test_support::WriteBitmapFile8(Local(path), entry.Width, entry.Height, entry.Pixels.data(), RowStride(entry.Width),
                                   PatternPalette(7, 5));
    return path;
  }

  LibraryWindow* window = nullptr;
  TempDir dir;
};

TEST_F(ReplaceImagesAction, ReplacesFromTheSelectedImageAsOneStepThatUndoesExactly) {
  // Transparent index 0 matches the 0 handed to ImportPictureOrSheet below. The window and the
  // expected result must read the files the same way.
  Find<SpinField>(window, "SpinTransparent")->SetValue(0);
  const QStringList files = {Bitmap("a.bmp", MakeEntry(16, 2, 0, 0, 9)), Bitmap("b.bmp", MakeEntry(4, 4, 0, 0, 8))};
  const ImageLibrary original = window->document().library();
  ImageLibrary expected = original;
  // The core computes the replacement from image 1 on, one file per image, on a copy. The window
  // must give the same images and palette.
  ImageReplacement replacement =
      ReplacedImages(expected, 1, std::vector<std::string>{Local(files[0]), Local(files[1])},
                     [](ImageLibrary& scratch, const std::string& path) { ImportPictureOrSheet(scratch, path, 0); });
  // Applies the changed images and the new palette to the copy, giving the library the window
  // should end with.
  ExchangeEntries(expected, replacement.Changed);
  expected.Palette = replacement.Palette;

  // The selected image is where the replacement starts, so the two files land on images 1 and 2.
  window->selectIndex(1);
  dialogs.OpenAnswers = {files};
  Find<QAction>(window, "actReplaceImages")->trigger();
  EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("\n").toStdString();
  ExpectSameImages(window->document().library(), expected);
  EXPECT_EQ(window->document().library().At(2).PX, 0);
  // The palette is part of the step, not only the pixels.
  EXPECT_EQ(window->document().palette(), expected.Palette);
  EXPECT_EQ(window->document().history().count(), 1);
  EXPECT_EQ(window->document().history().undoText(), "Replace images");

  window->document().undo();
  ExpectSameImages(window->document().library(), original);
  EXPECT_EQ(window->document().palette(), original.Palette);
  // Undo returns the saved state, since the window opened with its three images saved.
  EXPECT_TRUE(window->document().isSaved());
  window->document().redo();
  ExpectSameImages(window->document().library(), expected);

  // Past the last image: nothing changes and the message names the image.
  window->selectIndex(2);
  dialogs.OpenAnswers = {files};
  Find<QAction>(window, "actReplaceImages")->trigger();
  ASSERT_EQ(dialogs.Errors.size(), 1);
  EXPECT_TRUE(dialogs.Errors[0].contains("image 3: past the last image")) << dialogs.Errors[0].toStdString();
  // The refused command pushed no step, so only the first replace remains in the history.
  EXPECT_EQ(window->document().history().count(), 1);
}

}  // namespace
}  // namespace zil::ui::test
