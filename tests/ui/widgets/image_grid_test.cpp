// The draw grid's selection model, its event order and what it asks the cell painter for.
#include "ui/widgets/image_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zil::ui {
namespace {

// Records, in order, each cell the grid asks it to draw, with the cell's rectangle, its clip and
// whether it is highlighted; Clear empties the records between the phases of a test.
class CountingPainter : public CellPainter {
 public:
  void DrawCell(int col, int row, CellCanvas& canvas) override {
    cells.emplace_back(col, row);
    rects.push_back(canvas.Rect);
    clips.push_back(canvas.Target.Clip);
    highlighted.push_back(canvas.Highlighted);
    // A raw pixel at the cell's top-left corner shows that the target reaches the buffer.
    canvas.Target.Row(canvas.Target.Clip.Top)[canvas.Target.Clip.Left] = DeviceColor(1, 2, 3);
  }
  void Clear() {
    cells.clear();
    rects.clear();
    clips.clear();
    highlighted.clear();
  }
  std::vector<std::pair<int, int>> cells;
  std::vector<QRect> rects;
  std::vector<Rect> clips;
  std::vector<bool> highlighted;
};

class DrawGridTest : public ::testing::Test {
 protected:
  // Cells of 48 by 32 plus a one-pixel grid line give a pitch of 49 by 33, which the tests'
  // arithmetic relies on; the size leaves 20 pixels past the 8 by 3 cells.
  DrawGridTest() {
    grid.SetDefaultColWidth(48);
    grid.SetDefaultRowHeight(32);
    grid.SetColCount(8);
    grid.SetRowCount(3);
    grid.resize(8 * 49 + 20, 3 * 33 + 20);
    grid.SetCellPainter(&painter);
    QObject::connect(&grid, &ImageGrid::Click, [this] { events.push_back("click"); });
    QObject::connect(&grid, &ImageGrid::MouseDown, [this](Qt::MouseButton, Qt::KeyboardModifiers) {
      // Reads the current cell when MouseDown is raised, so the log shows whether the press had
      // already moved it: a plain press at (6,0) logs "down 6,0", while a shift press logs the
      // cell it left alone.
      events.push_back("down " + std::to_string(grid.Col()) + "," + std::to_string(grid.Row()));
    });
    QObject::connect(&grid, &ImageGrid::MouseUp,
                     [this](Qt::MouseButton, Qt::KeyboardModifiers) { events.push_back("up"); });
  }

  QPoint Center(int col, int row) const { return grid.CellRect(col, row).center(); }

  // Builds the button state a real mouse reports: a press or double-click holds its own button, a
  // release holds none, and a move reports no button of its own with the left one held. Events go
  // to the viewport, where the grid takes its mouse input.
  void Mouse(QEvent::Type type, Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Qt::MouseButtons held = button;
    if (type == QEvent::MouseButtonRelease) held = Qt::NoButton;
    if (type == QEvent::MouseMove) held = Qt::LeftButton;
    QWidget* viewport = grid.viewport();
    QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
    QCoreApplication::sendEvent(viewport, &event);
  }
  // Keys go to the grid itself, not to its viewport.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&grid, &event);
  }

  ImageGrid grid;
  CountingPainter painter;
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

// The rectangle spanning two cells, both included, whichever corner comes first:
// Between((4,1),(3,1)) is QRect(QPoint(3,1),QPoint(4,1)), two cells wide.
QRect Between(QPoint a, QPoint b) {
  return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
               QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

// The selection spans from the press column 6 to the release column 1, over rows 0 and 1. Click
// and then MouseUp come only at the release.
TEST_F(DrawGridTest, DragSelectsTheRectangleBetweenPressAndRelease) {
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Center(6, 0));
  Mouse(QEvent::MouseMove, Qt::LeftButton, Center(3, 1));
  Mouse(QEvent::MouseMove, Qt::LeftButton, Center(1, 1));
  EXPECT_EQ(events, (Events{"down 6,0"}));  // no Click while the button is held
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Center(1, 1));

  EXPECT_EQ(grid.Selection(), QRect(QPoint(1, 0), QPoint(6, 1)));
  EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(6, 0));  // the drag moves the anchor
  EXPECT_EQ(events, (Events{"down 6,0", "click", "up"}));
}

// With (2,1) selected, a shift press at (5,2) keeps the current cell and stretches the selection
// to (2,1)-(5,2); MouseDown reports the unchanged cell.
TEST_F(DrawGridTest, ShiftPressMovesOnlyTheAnchor) {
  grid.SelectCells(2, 1, 2, 1);
  events.clear();
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Center(5, 2), Qt::ShiftModifier);
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Center(5, 2), Qt::ShiftModifier);
  EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(2, 1));
  EXPECT_EQ(grid.Selection(), QRect(QPoint(2, 1), QPoint(5, 2)));
  EXPECT_EQ(events, (Events{"down 2,1", "click", "up"}));
}

// Right and middle presses, and a left press at x 397, past the cells' 392 pixels, change neither
// the selection nor the current cell. MouseDown and MouseUp are still raised, but Click is not.
TEST_F(DrawGridTest, OtherButtonsAndPressesOutsideTheCellsMoveNothing) {
  grid.SelectCells(1, 0, 3, 1);
  const QRect selection = grid.Selection();
  const QPoint pastTheCells(8 * 49 + 5, 10);
  const struct {
    Qt::MouseButton button;
    QPoint at;
  } cases[] = {{Qt::RightButton, Center(6, 2)}, {Qt::MiddleButton, Center(6, 2)}, {Qt::LeftButton, pastTheCells}};
  for (const auto& c : cases) {
    events.clear();
    Mouse(QEvent::MouseButtonPress, c.button, c.at);
    Mouse(QEvent::MouseButtonRelease, c.button, c.at);
    EXPECT_EQ(grid.Selection(), selection);
    EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(3, 1));
    EXPECT_EQ(events, (Events{"down 3,1", "up"})) << "button " << c.button;
  }
}

// A double-click event at another cell counts as the second press of the click before it. It moves
// nothing and selects nothing, and it raises MouseDown with the old cell and MouseUp, but no
// Click.
TEST_F(DrawGridTest, DoubleClickSecondPressMovesNothingAndEndsNoSelection) {
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Center(3, 1));
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Center(3, 1));
  Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Center(5, 2));
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Center(5, 2));
  EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(3, 1));
  EXPECT_EQ(grid.Selection(), QRect(3, 1, 1, 1));
  EXPECT_EQ(events, (Events{"down 3,1", "click", "up", "down 3,1", "up"}));
}

// With a pitch of 49, x 48 is the grid line after column 0 and still maps to column 0, while x 49
// starts column 1. (390, 97) is the last pixel of cell (7,2). x 392 and y 99 lie past the grid,
// and so does a negative x; all three give (-1,-1).
TEST_F(DrawGridTest, CellAtMapsGridLinesToTheCellBeforeAndOutsidePointsToNone) {
  const struct {
    QPoint at;
    QPoint cell;
  } cases[] = {{{0, 0}, {0, 0}},
               {{47, 31}, {0, 0}},
               {{48, 10}, {0, 0}},
               {{49, 10}, {1, 0}},
               {{10, 32}, {0, 0}},
               {{10, 33}, {0, 1}},
               {{7 * 49 + 47, 2 * 33 + 31}, {7, 2}},
               {{8 * 49, 0}, {-1, -1}},
               {{0, 3 * 33}, {-1, -1}},
               {{-1, 5}, {-1, -1}}};
  for (const auto& c : cases) EXPECT_EQ(grid.CellAt(c.at), c.cell) << c.at.x() << "," << c.at.y();
  EXPECT_EQ(grid.CellRect(2, 1), QRect(2 * 49, 33, 48, 32));
}

// Each case starts on the single cell (3,1). Without shift, the selection collapses onto the new
// current cell; with shift, it spans back to the anchor (3,1): shift-End goes to column 7 and
// selects (3,1)-(7,1). PageDown and PageUp reach rows 2 and 0 in this three-row grid.
TEST_F(DrawGridTest, KeysMoveTheCurrentCellAndShiftKeepsTheAnchor) {
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    QPoint current, anchor;
    bool click;
  } cases[] = {
      {Qt::Key_Right, Qt::NoModifier, {4, 1}, {4, 1}, true},   {Qt::Key_Right, Qt::ShiftModifier, {4, 1}, {3, 1}, true},
      {Qt::Key_Down, Qt::ShiftModifier, {3, 2}, {3, 1}, true}, {Qt::Key_Left, Qt::NoModifier, {2, 1}, {2, 1}, true},
      {Qt::Key_Up, Qt::NoModifier, {3, 0}, {3, 0}, true},      {Qt::Key_Home, Qt::NoModifier, {0, 1}, {0, 1}, true},
      {Qt::Key_End, Qt::ShiftModifier, {7, 1}, {3, 1}, true},  {Qt::Key_PageDown, Qt::NoModifier, {3, 2}, {3, 2}, true},
      {Qt::Key_PageUp, Qt::NoModifier, {3, 0}, {3, 0}, true},
  };
  for (const auto& c : cases) {
    grid.SelectCells(3, 1, 3, 1);
    events.clear();
    Key(c.key, c.modifiers);
    EXPECT_EQ(QPoint(grid.Col(), grid.Row()), c.current) << "key " << c.key;
    EXPECT_EQ(grid.Selection(), Between(c.current, c.anchor)) << "key " << c.key;
    EXPECT_EQ(events, c.click ? Events{"click"} : Events{}) << "key " << c.key;
  }
  // At the edge a key moves nothing and raises nothing.
  grid.SelectCells(0, 0, 0, 0);
  events.clear();
  Key(Qt::Key_Left);
  Key(Qt::Key_Up);
  EXPECT_TRUE(events.empty());
}

// SetCol and SetRow move the current cell, collapse the selection onto it and raise Click each
// time, even when the value is clamped: SetCol(99) on eight columns gives column 7.
TEST_F(DrawGridTest, ProgramSetColAndSetRowCollapseTheSelectionAndRaiseClick) {
  grid.SelectCells(0, 0, 3, 1);
  events.clear();
  grid.SetCol(5);
  EXPECT_EQ(grid.Selection(), QRect(5, 1, 1, 1));
  grid.SetRow(2);
  EXPECT_EQ(grid.Selection(), QRect(5, 2, 1, 1));
  grid.SetCol(99);  // kept inside the grid
  EXPECT_EQ(grid.Col(), 7);
  EXPECT_EQ(events, (Events{"click", "click", "click"}));
}

// Shrinking to 4 columns clamps the current column from 6 to 3 and collapses the selection there;
// SetRowCount(2) then clamps row 2 to 1. No count change raises Click.
TEST_F(DrawGridTest, CountChangesCollapseTheSelectionWithoutClick) {
  grid.SelectCells(1, 0, 6, 2);
  events.clear();
  grid.SetColCount(4);
  EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(3, 2));
  EXPECT_EQ(grid.Selection(), QRect(3, 2, 1, 1));
  grid.SelectCells(0, 0, 3, 2);
  events.clear();
  grid.SetRowCount(2);
  EXPECT_EQ(grid.Selection(), QRect(3, 1, 1, 1));
  grid.SetRowCount(5);  // growing keeps the cell but still collapses
  EXPECT_EQ(grid.Selection(), QRect(3, 1, 1, 1));
  EXPECT_TRUE(events.empty());

  // The counts the grid already has change nothing.
  grid.SelectCells(0, 0, 2, 1);
  events.clear();
  grid.SetColCount(4);
  grid.SetRowCount(5);
  EXPECT_EQ(grid.Selection(), QRect(QPoint(0, 0), QPoint(2, 1)));
  EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(2, 1));
  EXPECT_TRUE(events.empty());
}

// Painting only the inside of cell (1,0), inset by 4, still asks for the whole cell once, clipped
// to the cell rather than to the area. The painter's raw pixel lands at the cell's corner; the
// cell's centre shows Highlight, since the cell is selected and not current.
TEST_F(DrawGridTest, PaintingAsksOnlyForCellsInTheArea) {
  grid.SelectCells(1, 0, 2, 1);
  QImage image(grid.viewport()->size(), QImage::Format_RGB32);
  image.fill(Qt::black);

  grid.PaintInto(image, grid.CellRect(1, 0).adjusted(4, 4, -4, -4));
  EXPECT_EQ(painter.cells, (std::vector<std::pair<int, int>>{{1, 0}}));
  ASSERT_EQ(painter.clips.size(), 1u);
  const QRect cell = grid.CellRect(1, 0);
  EXPECT_EQ(painter.rects[0], cell);
  const Rect clip = painter.clips[0];
  EXPECT_EQ(QRect(clip.Left, clip.Top, clip.Width(), clip.Height()), cell);
  EXPECT_TRUE(painter.highlighted[0]);  // selected and not the current cell
  // The mask keeps only the colour bits, dropping the alpha byte that an RGB32 pixel carries as
  // 0xFF.
  EXPECT_EQ(image.pixel(cell.topLeft()) & 0xFFFFFFu, DeviceColor(1, 2, 3));
  EXPECT_EQ(image.pixelColor(cell.center()), grid.palette().color(QPalette::Highlight));

  // A strip across a grid line asks for the two cells beside it, not their neighbours;
  // without the focus the current cell is highlighted like the rest of the selection.
  painter.Clear();
  // The strip x 95..100 of row 1 crosses the grid line at x 97 between columns 1 and 2. The line
  // pixel shows the Button colour, and column 2's inside shows the highlight.
  grid.PaintInto(image, QRect(2 * 49 - 3, 40, 6, 2));
  EXPECT_EQ(painter.cells, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}}));
  EXPECT_EQ(painter.highlighted, (std::vector<bool>{true, true}));
  EXPECT_EQ(image.pixelColor(2 * 49 - 1, 41), grid.palette().color(QPalette::Button));
  EXPECT_EQ(image.pixelColor(2 * 49 + 10, 41), grid.palette().color(QPalette::Highlight));

  // Space past the last cell is background and asks for nothing.
  painter.Clear();
  // x 393, past the 392 pixels that the eight columns take.
  const QPoint beyond(8 * 49 + 1, 2);
  grid.PaintInto(image, QRect(beyond, QSize(4, 4)));
  EXPECT_TRUE(painter.cells.empty());
  EXPECT_EQ(image.pixelColor(beyond), grid.palette().color(QPalette::Base));
}

TEST_F(DrawGridTest, OnlyTheFocusedCurrentCellLeavesTheHighlightOut) {
  grid.SelectCells(1, 0, 3, 1);  // the current cell (3,1) lies inside the selection
  // The window must be active before focus can come and go, which the test toggles below.
  grid.show();
  grid.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
  const QPoint inside = grid.CellRect(3, 1).center();
  auto shown = [&] { return grid.viewport()->grab().toImage().pixelColor(inside); };
  // Whether the current cell was repainted, and how, when the focus came or went.
  auto repaintedHighlighted = [&]() -> std::optional<bool> {
    // Lets the pending repaint run before the painter's records are read; nullopt means the
    // current cell was not repainted.
    QCoreApplication::processEvents();
    for (std::size_t i = 0; i < painter.cells.size(); ++i)
      if (painter.cells[i] == std::make_pair(3, 1)) return painter.highlighted[i];
    return std::nullopt;
  };

  grid.setFocus();
  QCoreApplication::processEvents();
  ASSERT_TRUE(grid.hasFocus());
  // With the focus, the current cell (3,1) shows Base although it lies inside the selection.
  EXPECT_EQ(shown(), grid.palette().color(QPalette::Base));

  painter.Clear();
  grid.clearFocus();
  EXPECT_EQ(repaintedHighlighted(), std::optional<bool>(true));
  EXPECT_EQ(shown(), grid.palette().color(QPalette::Highlight));

  painter.Clear();
  grid.setFocus();
  EXPECT_EQ(repaintedHighlighted(), std::optional<bool>(false));
  EXPECT_EQ(shown(), grid.palette().color(QPalette::Base));
  grid.hide();
}

TEST_F(DrawGridTest, SelectionChangeRepaintsOnlyCellsThatChangedTheirLook) {
  // Lets the first paints of the shown grid finish, so the painter records only the repaints that
  // the selection changes cause.
  grid.show();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  grid.SelectCells(1, 0, 1, 0);
  QCoreApplication::processEvents();
  painter.Clear();

  grid.SelectCells(1, 0, 3, 1);  // from the single cell (1,0) to the rectangle (1,0)-(3,1)
  QCoreApplication::processEvents();
  const std::set<std::pair<int, int>> asked(painter.cells.begin(), painter.cells.end());
  const std::set<std::pair<int, int>> changed{{1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1}};
  EXPECT_EQ(asked, changed);  // all newly selected (the old current cell is now highlighted)
  EXPECT_EQ(painter.cells.size(), asked.size()) << "a cell was painted twice";

  painter.Clear();
  grid.SelectCells(1, 0, 2, 1);  // the current cell moves left: column 3 loses its highlight
  QCoreApplication::processEvents();
  const std::set<std::pair<int, int>> again(painter.cells.begin(), painter.cells.end());
  // (2,1) becomes the current cell and changes its look too. (1,0), (2,0) and (1,1) keep theirs
  // and are not asked for.
  EXPECT_EQ(again, (std::set<std::pair<int, int>>{{3, 0}, {3, 1}, {2, 1}}));
  grid.hide();
}

TEST_F(DrawGridTest, DragPastTheEdgeScrollsAndMovesTheAnchorAlong) {
  // Forty rows are more than the viewport shows, so the grid scrolls.
  grid.SetRowCount(40);
  grid.show();
  QCoreApplication::processEvents();
  ASSERT_GT(grid.verticalScrollBar()->maximum(), 0);
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Center(2, 0));
  // A move held 20 pixels below the viewport starts the scrolling that the drag drives over time.
  Mouse(QEvent::MouseMove, Qt::LeftButton, QPoint(Center(2, 0).x(), grid.viewport()->height() + 20));
  QElapsedTimer clock;
  clock.start();
  // Waits up to three seconds for at least three rows, 99 pixels, to scroll by.
  while (grid.verticalScrollBar()->value() < 3 * 33 && clock.elapsed() < 3000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  EXPECT_GE(grid.verticalScrollBar()->value(), 3 * 33);
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(Center(2, 0).x(), grid.viewport()->height() + 20));
  const int scrolled = grid.verticalScrollBar()->value();
  const QRect selection = grid.Selection();
  EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(2, 0));
  EXPECT_GT(selection.bottom(), 3);  // the anchor went down with the scrolling
  EXPECT_EQ(events.back(), "up");

  // After the release nothing scrolls any more; keys scroll the current cell into view.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
  EXPECT_EQ(grid.verticalScrollBar()->value(), scrolled);
  // SetRow(39) scrolls to the bottom. PageUp then moves the current cell up and scrolls it back
  // into view, its top no higher than the viewport's.
  grid.SetRow(39);
  EXPECT_EQ(grid.verticalScrollBar()->value(), grid.verticalScrollBar()->maximum());
  Key(Qt::Key_PageUp);
  EXPECT_LT(grid.Row(), 39);
  EXPECT_GE(grid.CellRect(grid.Col(), grid.Row()).top(), 0);
  grid.hide();
}

}  // namespace
}  // namespace zil::ui
