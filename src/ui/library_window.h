#pragma once
// LibraryWindow: the window of one image library. It owns the document, shows its images
// in a grid and carries the commands that change it: add bitmaps, save, load a palette,
// cut, copy, paste and delete through the main window's shared copy buffer, and export.
// Bitmap and PNG files dropped on it are added like the add-bitmaps command adds them.
#include <QString>
#include <QStringList>
#include <QWidget>

#include "core/dib.h"
#include "core/image_library.h"
#include "core/progress_hooks.h"
#include "ui/cell_number_painter.h"
#include "ui/image_grid.h"

class QAction;
class QCheckBox;
class QLabel;
class QMainWindow;
class QToolBar;
class QToolButton;

namespace zil::ui {

class MainWindow;
class ProgressGauge;
class SpinField;

class LibraryWindow : public QWidget, public ProgressHooks, public CellPainter {
  Q_OBJECT

 public:
  // Runs FormCreate: the main window's controls must exist (the frame count is read).
  explicit LibraryWindow(MainWindow& main);
  ~LibraryWindow() override;

  // The document and the frame range that Prev, Next and the animation cycle through.
  ImageLibrary Library;
  int FirstIndex = 0;
  int CurIndex = 0;
  int LastIndex = 0;
  bool GridPressed = false;     // a press on the grid is not released yet
  bool RepaintPending = false;  // a whole repaint is owed on the next release without Ctrl

  // Controls. ControlBar1 holds the draggable bands around the grid.
  QMainWindow* ControlBar1 = nullptr;
  QToolBar* ToolBar2 = nullptr;
  QToolButton* btnAddBmp = nullptr;
  QToolButton* btnSave = nullptr;
  QToolButton* btnLoadPalette = nullptr;
  QToolButton* btnCut = nullptr;
  QToolButton* btnCopy = nullptr;
  QToolButton* btnPaste = nullptr;
  QToolButton* btnDelete = nullptr;
  QToolButton* btnExport = nullptr;
  QWidget* Panel1 = nullptr;
  SpinField* SpinTransparent = nullptr;
  QLabel* Label1 = nullptr;  // the slot number
  QWidget* pnlSize = nullptr;
  SpinField* SpinWidth = nullptr;
  SpinField* SpinHeight = nullptr;
  QWidget* pnlStretch = nullptr;
  QCheckBox* CkStretch = nullptr;
  ImageGrid* ImgGrid = nullptr;
  QWidget* pnlStatus = nullptr;
  QLabel* LblFirstIndex = nullptr;
  QLabel* LblLastIndex = nullptr;
  ProgressGauge* ggProgress = nullptr;
  QAction* actOpen = nullptr;
  QAction* actSave = nullptr;
  QAction* actLoadPalette = nullptr;
  QAction* actCut = nullptr;
  QAction* actCopy = nullptr;
  QAction* actPaste = nullptr;
  QAction* actDelete = nullptr;
  QAction* actExport = nullptr;

  // Window handlers.
  void FormCreate();
  void FormShow();
  // True when the window may close (it then has freed its images and left its slot).
  bool FormClose();
  void FormResize();
  void Label1DblClick();
  void ShowSlotNumber();

  // Commands.
  bool BtnSaveClick();  // true when the library was saved
  void BtnAddBmpClick();
  void BtnLoadPaletteClick();
  void BtnCopyClick();
  void btnCutClick();
  void BtnPasteClick();
  void BtnDeleteClick();
  // Writes the selected range (all images when it is empty) into a chosen folder, one
  // file per image named by its index. The saved flag is not touched.
  void BtnExportClick();

  // Appends the pictures of `files` in order, with the gauge. A failing file ends the
  // run with an error naming it; the images added before it stay. Marks the library
  // changed.
  void ImportFiles(const QStringList& files);

  // Reads the library file at `path` into the document, then lays the grid out again.
  // False with `reason` when the file is refused; the document is then unchanged.
  bool LoadLibrary(const QString& path, QString& reason);
  // True while LoadLibrary reads: drops wait for it to end.
  bool Loading() const { return loading_; }

  // Grid.
  void UpdateGridSize();
  bool IsSelected(int index) const;
  void ImgGridDrawCell(int col, int row, CellCanvas& canvas);
  void ImgGridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void ImgGridClick();
  void ImgGridMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void SpinWidthChange();
  void SpinWidthDblClick(SpinField* sender);
  void CkStretchClick();
  void RepaintGrid();

  // The image index of the grid's current cell, and the entry there (null past the last).
  int CurrentIndex() const;
  ImageEntry* CurrentEntry();
  // Cells of the grid: column count x row count.
  int CellCount() const;
  // The selected range first..last (empty when first > last).
  std::pair<int, int> SelectedRange() const;
  // Selects the cell of an image index (column first, then row, as steps do).
  void SelectIndex(int index);

  // ProgressHooks: the gauge at the bottom of the status panel.
  void ProgressBegin(int min, int max) override;
  void ProgressStep(int delta) override;
  void ProgressEnd() override;
  void ProcessPendingEvents();

  // CellPainter.
  void DrawCell(int col, int row, CellCanvas& canvas) override { ImgGridDrawCell(col, row, canvas); }

 protected:
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControlBar();
  QToolBar* AddBand(QWidget* content, const QString& name);
  void BuildToolBar();
  void BuildStatusPanel();
  void BuildActions();
  void ConnectGrid();

  MainWindow& main_;
  QString lastSaveName_;  // offered by the next save dialog
  // The bitmap every cell is drawn through. Reusing it keeps a paint of a thousand
  // cells free of allocations: same-sized entries change only its pixels.
  Dib cellDib_;
  CellNumberPainter cellNumbers_;
  // True while a library file is read in: the reader lets events run, and a drop then
  // must not change the document under it.
  bool loading_ = false;
};

}  // namespace zil::ui
