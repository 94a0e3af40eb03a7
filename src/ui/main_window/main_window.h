#pragma once
// MainWindow: the main window. It keeps the eight image list windows in slots (open
// ones packed into the lowest slots), opens new and existing libraries into free slots,
// holds the image clipboard they share, edits the offsets of the current image of the
// slot named by the Edit selector, steps every open window through its frame range and
// draws the preview. Library files dropped on it, or named on the command line, open
// as Open opens them.
//
// It tells the list windows the frame count and the range box's state, and listens to
// their signals and documents; it never reaches into their controls.
#include <QColor>
#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>

#include "core/formats/bitmap/dib.h"
#include "core/recovery/recovery_file.h"
#include "ui/document/image_clipboard.h"
#include "ui/main_window/slot_model.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zil::ui {

class PixelSurface;
class PreviewWidget;
class FrameTimer;
class LibraryDocument;
class LibraryWindow;
class RecoveryManager;
class SpinField;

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

  // Commands.
  void newLibrary();
  void chooseLibrary();
  // Opens the library at `path` in the first free slot: the window shows at once and
  // the file loads on the worker (a file that is refused gives the slot back and the
  // error box says why). False when no slot is free (a message says so).
  bool openLibrary(const QString& path);
  // openLibrary for each path in order; once every slot is taken one message names
  // the paths left unopened.
  void openLibraries(const QStringList& paths);
  // Recovery after a crash: the manager keeping every list window's unsaved work, the
  // start-up question about work left by editors that are gone, and opening one such
  // library in the first free slot (its document, or null when no slot is free).
  RecoveryManager& recovery() { return *recovery_; }
  void offerRecovery();
  LibraryDocument* openRecovered(RecoverySnapshot snapshot);
  bool mayClose();  // asks when a library holds unsaved changes
  // True while a library is read, saved or imported, or more wait to be opened.
  bool isBusy() const;

  // Offsets: the fields show the current image of the edited slot's window.
  void showCurrentOffsets(LibraryWindow* window);
  // Runs before the focused control sees the key; true when the key was used.
  bool nudgeByKey(int key, Qt::KeyboardModifiers modifiers);
  // Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z here.
  void undoEditedSlot();
  void redoEditedSlot();

  // Frames: Prev and Next, which the animation also uses.
  void stepBack();
  void stepForward();
  void toggleAnimation();
  void stopAnimation();
  bool isAnimating() const { return animating_; }
  QRgb backColor() const { return backColor_; }

  // Preview: draws one frame when something it shows changed and, while animating,
  // steps every open window one frame on.
  void drawPreviewFrame();
  // True while the preview waits for a change to draw.
  bool previewFramePending() const { return framePending_; }
  // Writes the animation of every open, shown window's frame range as one animated GIF,
  // each frame drawn as the preview draws it (without guide lines, transparent where no
  // layer draws) on the smallest canvas that holds every image of every range.
  void exportAnimationGif();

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
  void createSlotWindows();
  void connectSlotWindow(LibraryWindow* window);
  void watchForRecovery();
  void createPreview();
  // Places the panels and the preview for a window of width x height.
  void layOutForSize(int width, int height);
  void renumberSlots();
  void closeSlot(LibraryWindow* window, bool keepSelector);
  void showEditedSlot();
  void selectEditedSlotAtLeastZero();
  void openNextQueued();
  // Writes the value of the PX or PY field into the offset of the edited image.
  void storeOffset(SpinField* field);
  void nudgeOffsets(int dx, int dy, bool yFirst);
  void bounceFrames(bool forward);
  void tellFrameSettings();
  // Preview.
  void initializePreview();
  void finalizePreview();
  void requestPreviewFrame();
  void advanceAnimation();
  void applyZoom();
  void applyZoomSize();
  void chooseBackColor();

  std::array<std::unique_ptr<LibraryWindow>, kSlotCount> windows_;
  std::unique_ptr<SlotModel<LibraryWindow>> slots_;
  ImageClipboard clipboard_;
  std::unique_ptr<RecoveryManager> recovery_;
  // Libraries of one drop or command line open one after the other, each in the
  // first slot free once the one before has loaded or been refused.
  QStringList openQueue_;
  LibraryWindow* queuedLoad_ = nullptr;
  bool storingOffsets_ = false;  // the fields' own write is not shown back into them

  // Preview state.
  QRgb backColor_ = qRgb(0, 0, 255);
  bool animating_ = false;
  bool framePending_ = true;  // something the preview shows changed since the last frame
  int zoom_ = 1;
  QSize baseSize_;
  QSize baseDrawSize_;
  std::unique_ptr<Dib> previewDib_;
  // Each drawn image is magnified into this surface before it goes onto the back
  // buffer; it lives from the preview's initialisation to its finalisation.
  std::unique_ptr<PixelSurface> scratch_;
  // The colour dialog starts where it was last confirmed.
  QColor lastChosenColor_{Qt::black};

  // Controls, at their designed places under their designed object names.
  QFrame* topPanel_ = nullptr;
  QCheckBox* hideGridBox_ = nullptr;
  QLabel* colorLabel_ = nullptr;
  QFrame* offsetPanel_ = nullptr;
  SpinField* pxField_ = nullptr;
  SpinField* pyField_ = nullptr;
  SpinField* editSlotField_ = nullptr;
  SpinField* zoomField_ = nullptr;
  QFrame* framePanel_ = nullptr;
  QLineEdit* frameCountEdit_ = nullptr;
  QCheckBox* rangeBox_ = nullptr;
  SpinField* velocityField_ = nullptr;
  QPushButton* animateButton_ = nullptr;
  QCheckBox* pingPongBox_ = nullptr;
  QCheckBox* onionBox_ = nullptr;
  SpinField* onionDepthField_ = nullptr;
  PreviewWidget* preview_ = nullptr;
  FrameTimer* frameTimer_ = nullptr;
};

}  // namespace zil::ui
