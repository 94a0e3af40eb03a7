#pragma once
// StageWindow: the stage, a large resizable window beside the designed preview that
// draws the same layered frame (every open window's current image at its offsets, slot 0
// on top, black transparent, the preview's background and onion skin) around the
// offsets' origin, zoomed 1 to 32 times, and lets the artist drag the edited image into
// place (see StageView). It follows the preview: it draws when the preview's frame
// changes, so it plays the animation with it and needs no timer of its own.
//
// It knows the slots' documents and images through a function and the edited slot
// through another; it never reaches into other windows' controls. Picking a layer and
// the nudge keys are signals the main window acts on. Its size, place, zoom and marks
// are kept between runs.
#include <QWidget>
#include <functional>

#include "ui/stage/stage_scene.h"

class QCheckBox;
class QPushButton;

namespace zil::ui {

class PreviewDriver;
class StageStatusLine;
class StageView;

class StageWindow : public QWidget {
  Q_OBJECT

 public:
  // Shows the images of slots 0 .. slotCount - 1 as `preview` shows them; the edited
  // image is that of the slot `editedSlot` gives. `preview` must outlive the window.
  StageWindow(const PreviewDriver& preview, int slotCount, SlotImages slotImages, std::function<int()> editedSlot);
  ~StageWindow() override;

  // Shows the window, in front and active.
  void present();
  // Whether the window took a size and place kept from an earlier run.
  bool hasKeptPlace() const { return hasKeptPlace_; }
  // Something the stage shows changed (the preview's frame, the edited slot): it is
  // drawn again when it is on show.
  void refresh();
  StageView& view() { return *view_; }

 signals:
  // Alt + click on the image of a window.
  void editedSlotPicked(int slot);
  // An arrow or block key: the main window nudges the edited image as its own keys do.
  void nudgeRequested(int key, Qt::KeyboardModifiers modifiers);

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void buildControls();
  void buildActions();
  void collectScene(StageScene& scene) const;
  SlotImage editedImage() const;
  void showEditedImage();
  void keepSettings() const;

  const PreviewDriver& preview_;
  int slotCount_;
  SlotImages slotImages_;
  std::function<int()> editedSlot_;
  StageView* view_ = nullptr;
  StageStatusLine* status_ = nullptr;
  QCheckBox* everyBoxBox_ = nullptr;
  QCheckBox* previewGuidesBox_ = nullptr;
  bool hasKeptPlace_ = false;
};

}  // namespace zil::ui
