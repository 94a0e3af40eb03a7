#pragma once
// StageStatusLine: what an artist reads off the stage, below it: the cursor's image pixel
// counted from the offsets' origin, the edited image (its index, size and offsets) and
// the zoom.
#include <QFrame>
#include <QPoint>

class QLabel;

namespace zil {
struct ImageEntry;
}

namespace zil::ui {

class StageStatusLine : public QFrame {
  Q_OBJECT

 public:
  explicit StageStatusLine(QWidget* parent = nullptr);

  // `inView` false: the cursor is not over the stage.
  void showCursor(bool inView, QPoint imagePixel);
  // Image `index` of the window in `slot`; a null entry: no image is edited.
  void showEditedImage(const ImageEntry* entry, int slot, int index);
  void showZoom(int zoom);

 private:
  QLabel* cursor_;
  QLabel* image_;
  QLabel* zoom_;
};

}  // namespace zil::ui
