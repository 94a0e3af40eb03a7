// The image grid: layout, the selected range, the edit commands through the shared
// copy buffer, the frame range set by a press, and the drawing of one cell.
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>

#include "ui/library_window/library_grid.h"
#include "ui/support/window_test_support.h"
#include "ui/widgets/int_text.h"
#include "ui/widgets/spin_field.h"

namespace zil::ui::test {
namespace {

class ImageGrid : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window = OpenNew();
  }
  std::vector<int> PXs(const LibraryWindow& w) const {
    std::vector<int> values;
    for (int i = 0; i < w.document().count(); ++i) values.push_back(w.document().library().At(i).PX);
    return values;
  }
  // Selects from the cell of image `anchor` to the cell of image `current`.
  void Drag(LibraryWindow& w, int anchor, int current) {
    const int columns = Find<ui::ImageGrid>(&w, "ImgGrid")->ColCount();
    Find<ui::ImageGrid>(&w, "ImgGrid")
        ->SelectCells(anchor % columns, anchor / columns, current % columns, current / columns);
  }

  LibraryWindow* window = nullptr;
};

TEST_F(ImageGrid, ColumnsFollowTheWidthAndRowsAreCountDivColumnsPlusOne) {
  EXPECT_EQ(Find<ui::ImageGrid>(window, "ImgGrid")->OuterWidth(), 411);
  const struct { int images, rows; } cases[] = {{0, 1}, {7, 1}, {8, 2}, {16, 3}, {17, 3}};
  for (const auto& c : cases) {
    window->document().clear();
    FillLibrary(*window, c.images);
    EXPECT_EQ(Find<ui::ImageGrid>(window, "ImgGrid")->ColCount(), 8);
    EXPECT_EQ(Find<ui::ImageGrid>(window, "ImgGrid")->RowCount(), c.rows) << c.images;
  }
  // A cell wider than the grid still leaves one column.
  Find<SpinField>(window, "SpinWidth")->SetValue(500);
  EXPECT_EQ(Find<ui::ImageGrid>(window, "ImgGrid")->ColCount(), 1);
  EXPECT_EQ(Find<ui::ImageGrid>(window, "ImgGrid")->RowCount(), 18);
}

TEST_F(ImageGrid, SpinFieldsSetTheCellSizeWithTheirFloors) {
  Find<SpinField>(window, "SpinWidth")->SetText("");
  EXPECT_EQ(Find<ui::ImageGrid>(window, "ImgGrid")->DefaultColWidth(), 12);
  Find<SpinField>(window, "SpinHeight")->SetText("5");
  EXPECT_EQ(Find<ui::ImageGrid>(window, "ImgGrid")->DefaultRowHeight(), 8);
  emit Find<SpinField>(window, "SpinHeight")->DoubleClicked();
  EXPECT_EQ(Find<ui::ImageGrid>(window, "ImgGrid")->DefaultRowHeight(), 108);
  emit Find<SpinField>(window, "SpinWidth")->DoubleClicked();
  EXPECT_EQ(Find<ui::ImageGrid>(window, "ImgGrid")->DefaultColWidth(), 48);
  EXPECT_EQ(Find<ui::ImageGrid>(window, "ImgGrid")->ColCount(), 8);
}

TEST_F(ImageGrid, SelectedRangeRunsInReadingOrderAndStopsAtTheLastImage) {
  FillLibrary(*window, 20);
  const struct {
    int anchorCol, anchorRow, col, row, first, last;
  } cases[] = {
      {6, 0, 1, 1, 1, 14},  // dragging from image 6 to image 9
      {2, 0, 5, 0, 2, 5},
      {2, 0, 3, 1, 2, 11},
      {0, 2, 7, 2, 16, 19},  // the empty cells after the last image are cut off
  };
  for (const auto& c : cases) {
    Find<ui::ImageGrid>(window, "ImgGrid")->SelectCells(c.anchorCol, c.anchorRow, c.col, c.row);
    EXPECT_EQ(window->selectedRange(), std::make_pair(c.first, c.last));
  }
}

TEST_F(ImageGrid, CopyAndPasteBetweenTwoWindowsDuplicateTheImages) {
  FillLibrary(*window, 10);
  LibraryWindow* other = OpenNew();
  FillLibrary(*other, 3);

  Drag(*window, 2, 5);
  window->copyImages();
  ASSERT_EQ(main->clipboard().entries().size(), 4u);
  EXPECT_TRUE(window->document().isSaved());

  other->selectIndex(1);
  other->pasteImages();
  EXPECT_EQ(PXs(*other), (std::vector<int>{0, 2, 3, 4, 5, 1, 2}));
  EXPECT_FALSE(other->document().isSaved());
  EXPECT_EQ(Find<ui::ImageGrid>(other, "ImgGrid")->RowCount(), 1);

  // A current cell after the last image appends. Pixels are immutable, so every paste
  // shares the clipboard's bytes instead of copying them.
  other->selectIndex(7);
  other->pasteImages();
  EXPECT_EQ(PXs(*other), (std::vector<int>{0, 2, 3, 4, 5, 1, 2, 2, 3, 4, 5}));
  const ImageEntry& copied = main->clipboard().entries()[0];
  EXPECT_TRUE(other->document().library().At(1).Pixels.SharesBytesWith(copied.Pixels));
  EXPECT_TRUE(other->document().library().At(7).Pixels.SharesBytesWith(copied.Pixels));
}

TEST_F(ImageGrid, CutAndDeleteRemoveTheRangeAndEmptyRangesChangeNoImage) {
  FillLibrary(*window, 10);
  Drag(*window, 3, 4);
  window->cutImages();
  EXPECT_EQ(PXs(*window), (std::vector<int>{0, 1, 2, 5, 6, 7, 8, 9}));
  ASSERT_EQ(main->clipboard().entries().size(), 2u);
  EXPECT_FALSE(window->document().isSaved());

  // A selection of empty cells: nothing deleted, the buffer kept, still unsaved.
  window->document().setSaved(true);
  Drag(*window, 9, 10);
  window->cutImages();
  EXPECT_EQ(window->document().count(), 8);
  EXPECT_EQ(main->clipboard().entries().size(), 2u);
  EXPECT_FALSE(window->document().isSaved());

  window->document().setSaved(true);
  window->deleteImages();
  EXPECT_TRUE(window->document().isSaved());

  Drag(*window, 0, 1);
  window->deleteImages();
  EXPECT_EQ(PXs(*window), (std::vector<int>{2, 5, 6, 7, 8, 9}));
  EXPECT_FALSE(window->document().isSaved());

  main->clipboard().clear();
  window->document().setSaved(true);
  window->pasteImages();
  EXPECT_EQ(window->document().count(), 6);
  EXPECT_FALSE(window->document().isSaved());
}

TEST_F(ImageGrid, APressSetsTheFrameRangeCappedAtTheLastCell) {
  FillLibrary(*window, 20);  // 8 columns, 3 rows: 24 cells
  main->toggleAnimation();
  ASSERT_TRUE(main->isAnimating());
  window->selectIndex(20);
  PressGrid(window);
  EXPECT_EQ(window->frameRange().first(), 20);
  EXPECT_EQ(window->frameRange().current(), 20);
  EXPECT_EQ(window->frameRange().last(), 23);
  EXPECT_EQ(Find<QLabel>(window, "LblFirstIndex")->text(), "20");
  EXPECT_EQ(Find<QLabel>(window, "LblLastIndex")->text(), "23");
  EXPECT_FALSE(main->isAnimating());
  EXPECT_EQ(Find<QPushButton>(main.get(), "BtnAniStart")->text(), "&Start");

  window->selectIndex(2);
  PressGrid(window);
  EXPECT_EQ(window->frameRange().last(), 9);

  // Without the range box the range is the whole grid; the cursor stays.
  Find<QCheckBox>(main.get(), "ChbFrame")->setChecked(false);
  main->toggleAnimation();
  window->selectIndex(5);
  PressGrid(window);
  EXPECT_EQ(window->frameRange().first(), 0);
  EXPECT_EQ(window->frameRange().current(), 2);
  EXPECT_EQ(window->frameRange().last(), 23);
  EXPECT_TRUE(main->isAnimating());
}

// Every button's press starts the frame range and stops the animation; the right
// button's release then opens the context menu.
TEST_F(ImageGrid, APressOfAnyButtonSetsTheFrameRangeAndTheRightOneThenOpensTheMenu) {
  FillLibrary(*window, 20);
  ui::ImageGrid* grid = Find<ui::ImageGrid>(window, "ImgGrid");
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    SCOPED_TRACE(button);
    window->setFrameRange(FrameRange(0, 0, 7));
    if (!main->isAnimating()) main->toggleAnimation();
    window->selectIndex(3);
    emit grid->MouseDown(button, Qt::NoModifier);
    EXPECT_EQ(window->frameRange().first(), 3);
    EXPECT_EQ(window->frameRange().last(), 10);
    EXPECT_EQ(Find<QLabel>(window, "LblFirstIndex")->text(), "3");
    EXPECT_FALSE(main->isAnimating());
    emit grid->MouseUp(button, Qt::NoModifier);
    EXPECT_EQ(window->gridMenu()->isVisible(), button == Qt::RightButton);
    window->gridMenu()->close();
  }
}

TEST_F(ImageGrid, AFrameCountThatIsNoIntegerRaisesAfterTheFirstIndexIsSet) {
  FillLibrary(*window, 20);
  window->setFrameRange(FrameRange(0, 0, 7));
  Find<QLineEdit>(main.get(), "EdtFrmCount")->setText("abc");
  window->selectIndex(4);
  PressGrid(window);
  EXPECT_EQ(dialogs.Errors, QStringList{"'abc' is not a valid integer value."});
  EXPECT_EQ(window->frameRange().first(), 4);
  EXPECT_EQ(window->frameRange().current(), 4);
  EXPECT_EQ(window->frameRange().last(), 7);
}

// Whole repaints of the grid's viewport, counted as the paint events that cover it.
class WholePaints : public QObject {
 public:
  explicit WholePaints(QWidget* viewport) : viewport_(viewport) { viewport->installEventFilter(this); }
  int Count() {
    QCoreApplication::processEvents();
    return count_;
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && static_cast<QPaintEvent*>(event)->rect().contains(viewport_->rect()))
      ++count_;
    return false;
  }

 private:
  QWidget* viewport_;
  int count_ = 0;
};

TEST_F(ImageGrid, ReleaseWithCtrlOwesOneMoreWholeRepaint) {
  QCoreApplication::processEvents();
  WholePaints paints(Find<ui::ImageGrid>(window, "ImgGrid")->viewport());
  const int before = paints.Count();
  ReleaseGrid(window, Qt::ControlModifier);
  EXPECT_EQ(paints.Count(), before);  // no press before it
  PressGrid(window);
  ReleaseGrid(window, Qt::ControlModifier);
  EXPECT_EQ(paints.Count(), before + 1);
  PressGrid(window);
  ReleaseGrid(window);  // the owed one
  EXPECT_EQ(paints.Count(), before + 2);
  PressGrid(window);
  ReleaseGrid(window);  // nothing owed any more
  EXPECT_EQ(paints.Count(), before + 2);
}

// One 20 x 10 image whose top row is colour 2 and the rest colour 1, in a 48 x 32
// cell at (10, 10) of a white canvas.
class CellDrawing : public ImageGrid {
 protected:
  void SetUp() override {
    ImageGrid::SetUp();
    ImageEntry entry = SolidEntry(20, 10, 1);
    PixelBuilder pixels(entry.Pixels);
    std::fill(pixels.end() - 20, pixels.end(), 2);  // the last buffer row is the top
    entry.Pixels = std::move(pixels).Freeze();
    window->document().appendEntries(Entries(entry));
    window->document().appendEntries(Entries(SolidEntry(20, 10, 1)));
    PaletteBytes palette{};
    palette[1 * 4 + 1] = 255;  // colour 1 green
    palette[2 * 4 + 2] = 255;  // colour 2 red
    window->document().replacePalette(palette);
  }
  QImage Draw(int col, int row) {
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    DrawTarget target{reinterpret_cast<std::uint32_t*>(image.bits()), 100, 100, 100};
    target.Clip = {10, 10, 58, 42};
    QPainter painter(&image);
    painter.setFont(Find<ui::ImageGrid>(window, "ImgGrid")->font());
    CellCanvas canvas{painter, target, QRect(10, 10, 48, 32), false};
    // The cells of the window's grid, drawn as its box says.
    LibraryGrid cells(*Find<ui::ImageGrid>(window, "ImgGrid"), window->document());
    cells.setStretched(Find<QCheckBox>(window, "CkStretch")->isChecked());
    cells.DrawCell(col, row, canvas);
    return image;
  }
  static QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

  static constexpr QRgb kRed = 0xFF0000, kGreen = 0x00FF00, kWhite = 0xFFFFFF, kYellow = 0xFFFF00;
};

TEST_F(CellDrawing, UnstretchedImageSitsInTheTopLeftCorner) {
  const QImage image = Draw(0, 0);
  EXPECT_EQ(At(image, 10, 10), kRed);
  EXPECT_EQ(At(image, 29, 10), kRed);
  EXPECT_EQ(At(image, 10, 11), kGreen);
  EXPECT_EQ(At(image, 29, 19), kGreen);
  EXPECT_EQ(At(image, 30, 10), kWhite);
  EXPECT_EQ(At(image, 29, 20), kWhite);
  EXPECT_EQ(At(image, 57, 41), kWhite);
  EXPECT_EQ(At(image, 9, 9), kWhite);
}

TEST_F(CellDrawing, StretchedImageFillsTheCell) {
  Find<QCheckBox>(window, "CkStretch")->setChecked(true);
  Find<ui::ImageGrid>(window, "ImgGrid")->SelectCells(1, 0, 1, 0);  // cell 0 not selected
  const QImage image = Draw(0, 0);
  EXPECT_EQ(At(image, 10, 10), kRed);
  EXPECT_EQ(At(image, 57, 12), kRed);  // the top row spans 32 / 10 rows of the cell
  EXPECT_EQ(At(image, 57, 41), kGreen);
  EXPECT_EQ(At(image, 40, 20), kGreen);
  EXPECT_EQ(At(image, 58, 41), kWhite);
}

TEST_F(CellDrawing, SelectedCellsGetAYellowFrameOnePixelInsideForTheCurrentCell) {
  Find<ui::ImageGrid>(window, "ImgGrid")->SelectCells(0, 0, 1, 0);  // both selected, cell 1 current
  QImage image = Draw(0, 0);
  for (auto [x, y] : {std::pair{10, 10}, {57, 10}, {57, 41}, {57, 30}, {30, 10}, {10, 20}}) {
    EXPECT_EQ(At(image, x, y), kYellow) << x << "," << y;
  }
  EXPECT_EQ(At(image, 11, 11), kGreen);

  image = Draw(1, 0);
  for (auto [x, y] : {std::pair{11, 11}, {56, 11}, {56, 40}, {30, 11}}) {
    EXPECT_EQ(At(image, x, y), kYellow) << x << "," << y;
  }
  EXPECT_EQ(At(image, 10, 10), kGreen);
  EXPECT_EQ(At(image, 57, 41), kWhite);
}

TEST_F(CellDrawing, EveryCellShowsItsIndexAtTheBottomLeft) {
  const QImage empty = Draw(5, 0);  // no image
  bool dark = false;
  for (int y = 30; y < 42; ++y) {
    for (int x = 10; x < 20; ++x) dark |= qGray(empty.pixel(x, y)) < 128;
  }
  EXPECT_TRUE(dark);
  EXPECT_EQ(At(empty, 57, 10), kWhite);
}

}  // namespace
}  // namespace zil::ui::test
