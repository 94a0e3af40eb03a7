// The image grid: layout, the selected range, the edit commands through the shared
// copy buffer, the frame range set by a press, and the drawing of one cell.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "ui/int_text.h"
#include "ui/spin_field.h"
#include "window_test_support.h"

namespace zil::ui::test {
namespace {

// Each test gets one fresh list window; the PX of each entry serves as its identity in the
// expected vectors, because FillLibrary gives entry i the PX i.
class ImageGrid : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window = OpenNew();
  }
  // PXs collects the PX of every entry in library order, so a cut, paste or delete can be checked
  // as one vector.
  std::vector<int> PXs(const LibraryWindow& w) const {
    std::vector<int> values;
    for (int i = 0; i < w.Library.Count(); ++i) values.push_back(w.Library.At(i).PX);
    return values;
  }
  // Selects from the cell of image `anchor` to the cell of image `current`.
  void Drag(LibraryWindow& w, int anchor, int current) {
    // Converts linear image indexes to cells with the current column count; with 8 columns, image
    // 9 is column 1, row 1.
    const int columns = w.ImgGrid->ColCount();
    w.ImgGrid->SelectCells(anchor % columns, anchor / columns, current % columns, current / columns);
  }

  LibraryWindow* window = nullptr;
};

TEST_F(ImageGrid, ColumnsFollowTheWidthAndRowsAreCountDivColumnsPlusOne) {
  // The grid's outer width of 411 is what the column count is derived from; with the default cell
  // it gives 8 columns.
  EXPECT_EQ(window->ImgGrid->OuterWidth(), 411);
  // Rows are count / 8 + 1, so a full last row still adds an empty one: 7 images give 1 row, 8
  // give 2, 16 and 17 give 3.
  const struct { int images, rows; } cases[] = {{0, 1}, {7, 1}, {8, 2}, {16, 3}, {17, 3}};
  for (const auto& c : cases) {
    window->Library.ClearImages();
    FillLibrary(*window, c.images);
    EXPECT_EQ(window->ImgGrid->ColCount(), 8);
    EXPECT_EQ(window->ImgGrid->RowCount(), c.rows) << c.images;
  }
  // A cell wider than the grid still leaves one column.
  window->SpinWidth->SetValue(500);
  // The library still holds the 17 images of the last case; with one column this gives 17 / 1 + 1
  // = 18 rows.
  EXPECT_EQ(window->ImgGrid->ColCount(), 1);
  EXPECT_EQ(window->ImgGrid->RowCount(), 18);
}

TEST_F(ImageGrid, SpinFieldsSetTheCellSizeWithTheirFloors) {
  // Empty text falls to a width of 12, and a height of 5 is raised to 8.
  window->SpinWidth->SetText("");
  EXPECT_EQ(window->ImgGrid->DefaultColWidth(), 12);
  window->SpinHeight->SetText("5");
  EXPECT_EQ(window->ImgGrid->DefaultRowHeight(), 8);
  // A double-click on a spin field restores its default: 108 for the height and 48 for the width;
  // 411 / 48 again gives 8 columns.
  window->SpinWidthDblClick(window->SpinHeight);
  EXPECT_EQ(window->ImgGrid->DefaultRowHeight(), 108);
  window->SpinWidthDblClick(window->SpinWidth);
  EXPECT_EQ(window->ImgGrid->DefaultColWidth(), 48);
  EXPECT_EQ(window->ImgGrid->ColCount(), 8);
}

// The selection is the rectangle between the two cells, read as one run from its top-left cell to
// its bottom-right cell in reading order. For example, (6,0) to (1,1) covers columns 1..6 and rows
// 0..1, so it runs from index 1 to index 14. Indexes up to 23 are checked so that the cut-off
// after image 19 is tested.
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
    window->ImgGrid->SelectCells(c.anchorCol, c.anchorRow, c.col, c.row);
    for (int index = 0; index < 24; ++index) {
      EXPECT_EQ(window->IsSelected(index), c.first <= index && index <= c.last) << index;
    }
  }
}

// Images 2..5 go into the main window's shared buffer, so a paste in another window receives them;
// copying leaves the source marked saved.
TEST_F(ImageGrid, CopyAndPasteBetweenTwoWindowsDuplicateTheImages) {
  FillLibrary(*window, 10);
  LibraryWindow* other = OpenNew();
  FillLibrary(*other, 3);

  Drag(*window, 2, 5);
  window->BtnCopyClick();
  ASSERT_EQ(main->CopyBuffer.size(), 4u);
  EXPECT_TRUE(window->Library.Saved);

  // A paste inserts before the current index: at index 1 of {0,1,2} it gives {0, 2,3,4,5, 1, 2},
  // and 7 images still fit in one row, 7 / 8 + 1 = 1.
  other->SelectIndex(1);
  other->BtnPasteClick();
  EXPECT_EQ(PXs(*other), (std::vector<int>{0, 2, 3, 4, 5, 1, 2}));
  EXPECT_FALSE(other->Library.Saved);
  EXPECT_EQ(other->ImgGrid->RowCount(), 1);

  // A current cell after the last image appends; a second paste is an independent copy:
  // new pixels for one entry leave the others with theirs.
  other->SelectIndex(7);
  // Index 7 equals the count of 7, so this paste appends. Replacing entry 1's pixels must leave
  // entry 7, the buffer and the source window each with their own pixel 1.
  other->BtnPasteClick();
  EXPECT_EQ(PXs(*other), (std::vector<int>{0, 2, 3, 4, 5, 1, 2, 2, 3, 4, 5}));
  PixelBuilder changed(other->Library.At(1).Pixels);
  changed[0] = 99;
  other->Library.At(1).Pixels = std::move(changed).Freeze();
  EXPECT_EQ(other->Library.At(7).Pixels[0], 1);
  EXPECT_EQ(main->CopyBuffer[0].Pixels[0], 1);
  EXPECT_EQ(window->Library.At(2).Pixels[0], 1);
}

TEST_F(ImageGrid, CutAndDeleteRemoveTheRangeAndEmptyRangesChangeNoImage) {
  FillLibrary(*window, 10);
  // Removes images 3 and 4 and puts the two into the buffer, replacing what was there.
  Drag(*window, 3, 4);
  window->btnCutClick();
  EXPECT_EQ(PXs(*window), (std::vector<int>{0, 1, 2, 5, 6, 7, 8, 9}));
  ASSERT_EQ(main->CopyBuffer.size(), 2u);
  EXPECT_FALSE(window->Library.Saved);

  // A selection of empty cells: nothing deleted, the buffer kept, still unsaved.
  window->Library.Saved = true;
  // With 8 images left, cells 9..10 are past the last image, so the range is empty: nothing is
  // cut, the two buffered images stay, yet Saved is cleared.
  Drag(*window, 9, 10);
  window->btnCutClick();
  EXPECT_EQ(window->Library.Count(), 8);
  EXPECT_EQ(main->CopyBuffer.size(), 2u);
  EXPECT_FALSE(window->Library.Saved);

  window->Library.Saved = true;
  // Unlike cut, deleting the same empty range leaves Saved set.
  window->BtnDeleteClick();
  EXPECT_TRUE(window->Library.Saved);

  Drag(*window, 0, 1);
  window->BtnDeleteClick();
  EXPECT_EQ(PXs(*window), (std::vector<int>{2, 5, 6, 7, 8, 9}));
  EXPECT_FALSE(window->Library.Saved);

  // A paste with an empty buffer adds nothing but still clears Saved.
  main->ClearCopyBuffer();
  window->Library.Saved = true;
  window->BtnPasteClick();
  EXPECT_EQ(window->Library.Count(), 6);
  EXPECT_FALSE(window->Library.Saved);
}

TEST_F(ImageGrid, APressSetsTheFrameRangeCappedAtTheLastCell) {
  // The frame-range box starts checked; a press in it also stops a running animation and resets
  // the button caption.
  FillLibrary(*window, 20);  // 8 columns, 3 rows: 24 cells
  main->Animating = true;
  main->BtnAniStart->setText("&Stop");
  // Pressing at 2 below gives a last index of 9, seven cells past the first; from 20 that would be
  // 27, so it is capped at 23, the last cell and not the last image (19).
  window->SelectIndex(20);
  window->ImgGridMouseDown(Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(window->FirstIndex, 20);
  EXPECT_EQ(window->CurIndex, 20);
  EXPECT_EQ(window->LastIndex, 23);
  EXPECT_EQ(window->LblFirstIndex->text(), "20");
  EXPECT_EQ(window->LblLastIndex->text(), "23");
  EXPECT_FALSE(main->Animating);
  EXPECT_EQ(main->BtnAniStart->text(), "&Start");

  window->SelectIndex(2);
  window->ImgGridMouseDown(Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(window->LastIndex, 9);

  // Without the range box the range is the whole grid; the cursor stays.
  main->ChbFrame->setChecked(false);
  main->Animating = true;
  window->SelectIndex(5);
  window->ImgGridMouseDown(Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(window->FirstIndex, 0);
  EXPECT_EQ(window->CurIndex, 2);
  EXPECT_EQ(window->LastIndex, 23);
  EXPECT_TRUE(main->Animating);
}

// The frame count is parsed only after FirstIndex and CurIndex are set to 4, so those keep 4 while
// LastIndex keeps its old 7.
TEST_F(ImageGrid, AFrameCountThatIsNoIntegerRaisesAfterTheFirstIndexIsSet) {
  FillLibrary(*window, 20);
  window->LastIndex = 7;
  main->EdtFrmCount->setText("abc");
  window->SelectIndex(4);
  try {
    window->ImgGridMouseDown(Qt::LeftButton, Qt::NoModifier);
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& error) {
    EXPECT_STREQ(error.what(), "'abc' is not a valid integer value");
  }
  EXPECT_EQ(window->FirstIndex, 4);
  EXPECT_EQ(window->CurIndex, 4);
  EXPECT_EQ(window->LastIndex, 7);
}

// A Ctrl release sets RepaintPending only after a press has set GridPressed; each release clears
// GridPressed, and a release without Ctrl clears the pending repaint.
TEST_F(ImageGrid, ReleaseWithCtrlOwesOneMoreWholeRepaint) {
  window->ImgGridMouseUp(Qt::LeftButton, Qt::ControlModifier);
  EXPECT_FALSE(window->RepaintPending);  // no press before it
  window->ImgGridMouseDown(Qt::LeftButton, Qt::NoModifier);
  window->ImgGridMouseUp(Qt::LeftButton, Qt::ControlModifier);
  EXPECT_TRUE(window->RepaintPending);
  EXPECT_FALSE(window->GridPressed);
  window->ImgGridMouseDown(Qt::LeftButton, Qt::NoModifier);
  window->ImgGridMouseUp(Qt::LeftButton, Qt::NoModifier);
  EXPECT_FALSE(window->RepaintPending);
}

// One 20 x 10 image whose top row is colour 2 and the rest colour 1, in a 48 x 32
// cell at (10, 10) of a white canvas.
class CellDrawing : public ImageGrid {
 protected:
  // Two 20 x 10 images: the first has a red top row, the second is all green. The pixel buffer
  // runs bottom-up, so its last 20 values are the top row.
  void SetUp() override {
    ImageGrid::SetUp();
    ImageEntry entry = MakeEntry(20, 10, 1);
    PixelBuilder pixels(entry.Pixels);
    std::fill(pixels.end() - 20, pixels.end(), 2);  // the last buffer row is the top
    entry.Pixels = std::move(pixels).Freeze();
    window->Library.Append(entry);
    window->Library.Append(MakeEntry(20, 10, 1));
    window->Library.Palette[1 * 4 + 1] = 255;  // colour 1 green
    window->Library.Palette[2 * 4 + 2] = 255;  // colour 2 red
    // The entries were appended straight to the library, so the grid's rows and columns are
    // recomputed explicitly.
    window->UpdateGridSize();
  }
  // Format_RGB32 at 100 pixels wide has no row padding, so the raw bits are 100 uint32 values a
  // row; the clip matches the 48 x 32 cell at (10, 10), with right and bottom at 58 and 42.
  QImage Draw(int col, int row) {
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    DrawTarget target{reinterpret_cast<std::uint32_t*>(image.bits()), 100, 100, 100};
    target.Clip = {10, 10, 58, 42};
    QPainter painter(&image);
    painter.setFont(window->ImgGrid->font());
    CellCanvas canvas{painter, target, QRect(10, 10, 48, 32), false};
    window->ImgGridDrawCell(col, row, canvas);
    return image;
  }
  // Masks off the alpha byte so pixels compare as 0xRRGGBB.
  static QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

  static constexpr QRgb kRed = 0xFF0000, kGreen = 0x00FF00, kWhite = 0xFFFFFF, kYellow = 0xFFFF00;
};

// Unstretched, the 20 x 10 image covers x 10..29 and y 10..19: red at y 10, green below it, white
// from x 30 and from y 20.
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

// Stretched to 48 x 32, each source row is 3.2 cell rows tall, so y 12 is still red; x 58 lies
// outside the cell.
TEST_F(CellDrawing, StretchedImageFillsTheCell) {
  window->CkStretch->setChecked(true);
  window->ImgGrid->SelectCells(1, 0, 1, 0);  // cell 0 not selected
  const QImage image = Draw(0, 0);
  EXPECT_EQ(At(image, 10, 10), kRed);
  EXPECT_EQ(At(image, 57, 12), kRed);  // the top row spans 32 / 10 rows of the cell
  EXPECT_EQ(At(image, 57, 41), kGreen);
  EXPECT_EQ(At(image, 40, 20), kGreen);
  EXPECT_EQ(At(image, 58, 41), kWhite);
}

// Cell 0 is selected but not current, so its yellow frame is on the cell's outer edge with green
// inside it. Current cell 1 is framed one pixel in, at 11..56 and 11..40, leaving its all-green
// image visible at (10, 10).
TEST_F(CellDrawing, SelectedCellsGetAYellowFrameOnePixelInsideForTheCurrentCell) {
  window->ImgGrid->SelectCells(0, 0, 1, 0);  // both selected, cell 1 current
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

// Cell 5 has no image, yet its index is still drawn: some dark text pixel must appear in the
// bottom-left 10 x 12 area while the top-right stays white.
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
