#pragma once
// OffsetPanel: the main window's designed second panel, PX, PY, the Edit selector (the
// slot whose image the offsets edit) and the preview's Zoom. It only builds and names
// its controls; the offset editor and the main window act through them.
#include <QFrame>

namespace zil::ui {

class SpinField;

class OffsetPanel : public QFrame {
  Q_OBJECT

 public:
  OffsetPanel(QWidget* parent, int width);

  SpinField* pxField = nullptr;
  SpinField* pyField = nullptr;
  SpinField* editSlotField = nullptr;
  SpinField* zoomField = nullptr;
};

}  // namespace zil::ui
