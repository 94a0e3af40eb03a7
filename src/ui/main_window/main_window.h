#pragma once
// MainWindow: the main window. It keeps the eight image list windows in slots (open
// ones packed into the lowest slots) and the image clipboard they share, builds its
// panels and wires them to the units that act: the LibraryOpener (New, Open, drops and
// restores), the OffsetEditor (PX, PY and the Edit selector), the FrameStepper (Prev,
// Next and the animation's steps), the PreviewDriver (the preview and the animation),
// the LayeredGifExport (Ctrl+G) and the StageWindow (Ctrl+T), made when first opened.
//
// It tells the list windows the frame count and the range box's state, and listens to
// their signals and documents; it never reaches into their controls.
#include <QColor>
#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>

#include "ui/document/image_clipboard.h"
#include "ui/main_window/slot_model.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zil::ui {

class FramePanel;
class FrameStepper;
class FrameTimer;
class LibraryDocument;
class LibraryOpener;
class LibraryWindow;
class OffsetEditor;
class OffsetPanel;
class PreviewDriver;
class PreviewWidget;
class RecoveryManager;
class SpinField;
class StageWindow;

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  MainWindow();
  ~MainWindow() override;

  // Slots.
  int slotOf(const LibraryWindow* window) const;  // -1 when in no slot
  // The window of a slot when that slot is in 0..7 and its window is open.
  LibraryWindow* openWindowAt(int slot) const;
  LibraryWindow* firstFreeWindow() const;
  // The window in a slot, open or free (null outside 0..7).
  LibraryWindow* windowAt(int slot) const;
  void moveSlotUp(LibraryWindow* window);
  ImageClipboard& clipboard() { return clipboard_; }

  // The units the window's controls drive.
  LibraryOpener& opener() { return *opener_; }
  OffsetEditor& offsets() { return *offsets_; }
  PreviewDriver& preview() { return *preview_; }

  // Commands (see LibraryOpener).
  void newLibrary();
  void chooseLibrary();
  bool openLibrary(const QString& path);
  void openLibraries(const QStringList& paths);
  // Recovery after a crash: the manager keeping every list window's unsaved work, and
  // the start-up question about work left by editors that are gone.
  RecoveryManager& recovery() { return *recovery_; }
  void offerRecovery();
  bool mayClose();  // asks when a library holds unsaved changes
  // True while a library is read, saved or imported, or more wait to be opened.
  bool isBusy() const;

  // Frames: Prev and Next, which the animation also uses (nothing without a frame count).
  void stepBack();
  void stepForward();
  void toggleAnimation();
  void stopAnimation();
  bool isAnimating() const;
  // Ctrl+G: every open, shown window's frame range as one animated GIF.
  void exportAnimationGif();
  // Ctrl+T: the stage opens, or comes to the front. Null until it was first opened.
  void openStage();
  StageWindow* stage() const { return stage_.get(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildTopPanel();
  void buildOffsetPanel();
  void buildFramePanel();
  void buildActions();
  void buildPreviewMenu();
  void createStage();
  void createSlotWindows();
  void connectSlotWindow(LibraryWindow* window);
  void watchForRecovery();
  void createPreview();
  void createUnits();
  // Places the panels and the preview for a window of width x height.
  void layOutForSize(int width, int height);
  void renumberSlots();
  void closeSlot(LibraryWindow* window);
  void tellFrameSettings();
  void tellOnionSkin();
  void applyZoom();
  void chooseBackColor();

  std::array<std::unique_ptr<LibraryWindow>, kSlotCount> windows_;
  std::unique_ptr<SlotModel<LibraryWindow>> slots_;
  ImageClipboard clipboard_;
  std::unique_ptr<RecoveryManager> recovery_;
  std::unique_ptr<LibraryOpener> opener_;
  std::unique_ptr<OffsetEditor> offsets_;
  std::unique_ptr<FrameStepper> stepper_;
  std::unique_ptr<PreviewDriver> preview_;
  std::unique_ptr<StageWindow> stage_;
  QSize baseSize_;
  QSize baseDrawSize_;
  // The colour dialog starts where it was last confirmed.
  QColor lastChosenColor_{Qt::black};

  // Controls, at their designed places under their designed object names.
  QFrame* topPanel_ = nullptr;
  QCheckBox* hideGridBox_ = nullptr;
  QLabel* colorLabel_ = nullptr;
  OffsetPanel* offsetPanel_ = nullptr;
  FramePanel* framePanel_ = nullptr;
  PreviewWidget* previewWidget_ = nullptr;
  FrameTimer* frameTimer_ = nullptr;
};

}  // namespace zil::ui
