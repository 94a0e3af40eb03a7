#pragma once
// ControlBar: the top of a list window and its grid. It is a main window of its own
// inside the list window: its tool bars are the bands the user can drag (the tool bar
// beside the slot digit, the cell size and Stretch Draw below them, the transparent
// index in a row of its own), and the grid is its central widget. The list window
// fills the tool bar and wires the controls.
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
  // Builds the bands around `grid`, which it takes as its central widget. The tool bar
  // is filled by `fillToolBar` before the other bands are made, so that its buttons
  // come first in the window's tab order, as they come first on the screen.
  ControlBar(QWidget* parent, ImageGrid* grid, const std::function<void(QToolBar&)>& fillToolBar);

  QLabel* slotLabel() const { return slotLabel_; }
  SpinField* cellWidthField() const { return cellWidthField_; }
  SpinField* cellHeightField() const { return cellHeightField_; }
  QCheckBox* stretchBox() const { return stretchBox_; }
  SpinField* transparentField() const { return transparentField_; }

 private:
  QToolBar* addBand(QWidget* content, const QString& name);

  QLabel* slotLabel_ = nullptr;
  SpinField* cellWidthField_ = nullptr;
  SpinField* cellHeightField_ = nullptr;
  QCheckBox* stretchBox_ = nullptr;
  SpinField* transparentField_ = nullptr;
};

}  // namespace zil::ui
