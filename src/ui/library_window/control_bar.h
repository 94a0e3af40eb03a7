#pragma once
// ControlBar: the top of a list window and its grid. It is a main window of its own
// inside the list window: its tool bars are the bands the user can drag (the tool bar,
// the transparent index and the slot digit in the first row; the cell size, Stretch
// Draw and the tool buttons added to the designed ones in the second), and the grid is
// its central widget. The list window fills the two tool bars and wires the controls.
#include <QMainWindow>
#include <functional>

class QCheckBox;
class QLabel;
class QToolBar;

namespace zil::ui {

class ImageGrid;
class SpinField;

class ControlBar : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the bands around `grid`, which it takes as its central widget. Each band's
  // controls are made in the order the bands stand on the screen, so the tab order
  // follows it: `fillToolBar` fills the designed tool bar first, `fillMoreTools` the
  // band of the added tool buttons last.
  ControlBar(QWidget* parent, ImageGrid* grid, const std::function<void(QToolBar&)>& fillToolBar,
             const std::function<void(QToolBar&)>& fillMoreTools);

  QLabel* slotLabel() const { return slotLabel_; }
  SpinField* cellWidthField() const { return cellWidthField_; }
  SpinField* cellHeightField() const { return cellHeightField_; }
  QCheckBox* stretchBox() const { return stretchBox_; }
  SpinField* transparentField() const { return transparentField_; }

 private:
  QToolBar* addBand(QWidget* content, const QString& name);
  QToolBar* addToolBand(const QString& name);

  QLabel* slotLabel_ = nullptr;
  SpinField* cellWidthField_ = nullptr;
  SpinField* cellHeightField_ = nullptr;
  QCheckBox* stretchBox_ = nullptr;
  SpinField* transparentField_ = nullptr;
};

}  // namespace zil::ui
