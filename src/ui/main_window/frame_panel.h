#pragma once
// FramePanel: the main window's designed frame panel (Prev, Next, Frame Count and its
// range box, Velocity, Start) with the controls added in the room it leaves (the onion
// skin and ping-pong). It only builds and names its controls; the main window wires them.
#include <QFrame>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zil::ui {

class SpinField;

class FramePanel : public QFrame {
  Q_OBJECT

 public:
  explicit FramePanel(QWidget* parent);

  QPushButton* prevButton = nullptr;
  QPushButton* nextButton = nullptr;
  QLineEdit* frameCountEdit = nullptr;
  QCheckBox* rangeBox = nullptr;
  SpinField* velocityField = nullptr;
  QPushButton* animateButton = nullptr;
  QCheckBox* onionBox = nullptr;
  SpinField* onionDepthField = nullptr;
  QCheckBox* pingPongBox = nullptr;
};

}  // namespace zil::ui
