#pragma once
// LibraryWindow: the window of one image library slot. It builds its controls, shows
// its document's images in a grid (LibraryGrid) and wires its buttons, shortcuts and
// context menu to the commands that change it: the units of actions/ (files, the
// shared image clipboard, range tools, exports, remap) do the work; undo and redo step
// through its document's history.
// Bitmap and PNG files dropped on it are added like the add-bitmaps command adds them.
//
// The window knows nothing of the main window: it is told its slot number, the frame
// count and whether the range box is ticked, and it announces what the main window
// needs through signals. Every change of the library goes through its document, and
// the grid and the status panel follow the document's signals.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <utility>

#include "core/animation/frame_range.h"
#include "core/document/image_library.h"
#include "core/recovery/recovery_snapshot.h"

class QCheckBox;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

namespace zil::ui {

class ControlBar;
class GridMenu;
class ImageClipboard;
class ImageGrid;
class LibraryDocument;
class LibraryFileJobs;
class LibraryGrid;
class SpinField;
class StatusPanel;
enum class ToolIconKind;

class LibraryWindow : public QWidget {
  Q_OBJECT

 public:
  explicit LibraryWindow(ImageClipboard& clipboard);
  ~LibraryWindow() override;

  LibraryDocument& document() { return *document_; }
  const LibraryDocument& document() const { return *document_; }
  // Loads, saves and imports of the document.
  LibraryFileJobs& jobs() { return *jobs_; }

  // What the main window tells every list window.
  void setSlotNumber(int slot);
  void setFrameCountText(const QString& text) { frameCountText_ = text; }
  void setRangeEnabled(bool on) { rangeEnabled_ = on; }
  // The animation's velocity, frames a second; exported animations play at it.
  void setVelocity(int velocity);

  // Shows the window on an empty library captioned "New", or on `path` while it loads.
  void showNew();
  void showLoading(const QString& path);
  // Shows the window on a library brought back after a crash, with the caption and file
  // it had then (and what that file was, so a save can tell whether it is still the
  // same); the library is unsaved.
  void showRecovered(RecoverySnapshot snapshot);
  // "New" or the library's path, as the title shows it before the slot number.
  const QString& caption() const { return caption_; }
  // True when the window may close (it then has freed its images and announced it).
  bool closeLibrary();

  // Commands; each runs the unit of actions/ that does it on this window's document and
  // selection.
  bool saveLibrary();  // true when the library was saved
  void addBitmaps();
  void loadPalette();
  void copyImages();
  void cutImages();
  void pasteImages();
  void deleteImages();
  // Writes the selected range (all images when it is empty) into a chosen folder, one
  // file per image named by its index. The saved state is not touched.
  void exportImages();
  // Appends the pictures of `files` in order on the worker, with the gauge. A failing
  // file ends the run with an error naming it; the images added before it stay.
  void importFiles(const QStringList& files);

  // The context menu at a point of the grid's viewport: a cell outside the selection
  // becomes the selection first; inside it the selection stays.
  void showGridMenu(const QPoint& point);
  QMenu* gridMenu() const;

  // Frame range and stepping.
  const FrameRange& frameRange() const { return range_; }
  void setFrameRange(const FrameRange& range);
  // One cell on (back) in reading order, stopping at the grid's last cell (cell 0).
  void stepSelectionForward();
  void stepSelectionBack();
  // One frame on (back) in the frame range, selecting the other end when it wraps.
  void stepFrameForward();
  void stepFrameBack();
  // Ping-pong: one frame on (back) inside the range, turning at its ends; the grid
  // selects it. A cell the user chose since is where the bounce goes on from.
  void bounceFrame(bool forward);

  // Grid.
  void updateGridSize();
  void repaintGrid();
  // The image index of the grid's current cell, and the entry there (null past the last).
  int currentIndex() const;
  const ImageEntry* currentEntry() const;
  // Cells of the grid: column count x row count.
  int cellCount() const;
  // The selected range first..last (empty when first > last).
  std::pair<int, int> selectedRange() const;
  // Selects the cell of an image index (column first, then row, as steps do).
  void selectIndex(int index);

 signals:
  // The grid's current cell was chosen (a click, a key, a program).
  void currentCellChosen();
  // The current cell moved or now shows another image: the preview redraws.
  void currentCellChanged();
  // A press on the grid set a new frame range: a running animation ends.
  void frameRangeStarted();
  void moveUpRequested();
  // Ctrl+T: the stage is to open or come to the front.
  void stageRequested();
  // The window closed; its slot is free.
  void closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControlBar();
  void buildToolBar(QToolBar& toolBar);
  void buildMoreTools(QToolBar& toolBar);
  template <typename Handler>
  QToolButton* addToolButton(QToolBar& toolBar, const char* name, ToolIconKind icon, const QString& hint,
                             Handler handler);
  void buildActions();
  void connectGrid();
  void buildGridMenu();
  void connectDocument();
  void prepareShown();
  void relayoutGrid();
  void applyCellSize();
  void resetCellSize(SpinField* field);
  void handleGridPress();
  void handleGridRelease(Qt::KeyboardModifiers modifiers);
  void showProgress(int minimum, int maximum);
  void advanceProgress(int delta);
  void hideProgress();
  void finishWork(bool ok, const QString& error);
  void showHistoryState();
  void showReplayed(int index);
  // Edits wait while the document's worker runs.
  bool acceptsEdits() const;
  void showFrameRange();

  ImageClipboard& clipboard_;
  LibraryDocument* document_ = nullptr;  // a child of this window
  // The document's loads, saves and imports; they go before the document (see the destructor).
  std::unique_ptr<LibraryFileJobs> jobs_;
  int slot_ = 0;
  QString frameCountText_;
  bool rangeEnabled_ = true;
  FrameRange range_;
  bool closeAfterWork_ = false;  // a close waits for the running save or import
  QString caption_;              // "New" or the path, before the slot number

  // Controls; their object names are the designed ones.
  ControlBar* controlBar_ = nullptr;  // holds the draggable bands around the grid
  QToolBar* toolBar_ = nullptr;
  SpinField* transparentField_ = nullptr;
  QLabel* slotLabel_ = nullptr;
  SpinField* cellWidthField_ = nullptr;
  SpinField* cellHeightField_ = nullptr;
  QCheckBox* stretchBox_ = nullptr;
  ImageGrid* grid_ = nullptr;
  StatusPanel* statusPanel_ = nullptr;
  QToolButton* undoButton_ = nullptr;
  QToolButton* redoButton_ = nullptr;
  GridMenu* gridMenu_ = nullptr;

  std::unique_ptr<LibraryGrid> cells_;  // draws the grid's cells and knows the selection
};

}  // namespace zil::ui
