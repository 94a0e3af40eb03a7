#pragma once
// MainWindow: the main window. It keeps the eight image list windows in slots (open
// ones packed into the lowest slots), opens new and existing libraries into free slots,
// holds the copy buffer they share, edits the offsets of the current image of the slot
// named by the Edit selector, and steps every open window through its frame range.
// Library files dropped on it, or named on the command line, open as Open opens them.
#include <QColor>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/dib.h"
#include "core/image_entry.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zil::ui {

class PixelSurface;
class PreviewWidget;
class FrameTimer;
class LibraryWindow;
class PreviewInputs;
class SpinField;

constexpr int kSlotCount = 8;

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  MainWindow();
  ~MainWindow() override;

  std::array<LibraryWindow*, kSlotCount> ListSlots{};
  std::vector<ImageEntry> CopyBuffer;

  // Preview state; the preview itself draws with these.
  std::uint32_t BackColor = 0x00FF0000;  // 0x00BBGGRR: blue
  bool Animating = false;
  int Zoom = 1;
  int BaseWidth = 0;
  int BaseHeight = 0;
  int BaseDrawWidth = 0;
  int BaseDrawHeight = 0;
  std::unique_ptr<Dib> PreviewDib;
  // Each drawn image is magnified into this surface before it goes onto the back
  // buffer; it lives from the preview's initialisation to its finalisation.
  std::unique_ptr<PixelSurface> ScratchSurface;

  // Controls, at their designed places.
  QFrame* Panel2 = nullptr;
  QPushButton* BtnNew = nullptr;
  QPushButton* BtnOpen = nullptr;
  QPushButton* BtnExit = nullptr;
  QCheckBox* CkHideGrid = nullptr;
  QLabel* LblColor = nullptr;
  QFrame* Panel3 = nullptr;
  SpinField* SpinPX = nullptr;
  SpinField* SpinPY = nullptr;
  SpinField* SpinFIndex = nullptr;
  SpinField* SpinZoom = nullptr;
  QFrame* Panel4 = nullptr;
  QPushButton* BtnPrev = nullptr;
  QPushButton* BtnNext = nullptr;
  QLineEdit* EdtFrmCount = nullptr;
  QCheckBox* ChbFrame = nullptr;
  SpinField* SpinV = nullptr;
  QPushButton* BtnAniStart = nullptr;
  PreviewWidget* DXDraw = nullptr;    // the preview
  FrameTimer* DirectTimer = nullptr;  // draws the preview's frames

  // Slots.
  int SlotOf(const LibraryWindow* window) const;  // 0 when in no slot
  void MoveSlotUp(LibraryWindow* window);
  void CloseSlot(int slot);
  LibraryWindow* FindFreeWindow() const;
  void ClearCopyBuffer();
  // The window of a slot when that slot is in 0..7 and its window is shown.
  LibraryWindow* OpenWindowAt(int slot) const;

  // Commands.
  void BtnNewClick();
  void BtnOpenClick();
  // Opens the library at `path` in the first free slot, as Open does. False when it was
  // not opened: no slot is free (a message says so) or the file was refused (the error
  // box says why and the slot is free again).
  bool OpenLibrary(const QString& path);
  // OpenLibrary for each path in order; once every slot is taken one message names the
  // paths left unopened.
  void OpenLibraries(const QStringList& paths);
  void BtnExitClick();
  bool FormCloseQuery();  // true when the window may close
  void SpinFIndexChange();

  // Offsets.
  void ShowCurrentOffsets(LibraryWindow* window);
  void SpinPXChange();
  void SpinPYChange();
  // Runs before the focused control sees the key; true when the key was used.
  bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);

  // Frame stepping (the animation calls BtnNextClick).
  void BtnPrevClick();
  void BtnNextClick();
  void StepSelectionBack();
  void StepSelectionForward();
  void WrapFrameBack(LibraryWindow* window);
  void WrapFrameForward(LibraryWindow* window);
  // Ends a running animation, as a press on a grid with ranges on does.
  void StopAnimation();

  // Preview.
  void DXDrawInitialize();
  void DXDrawFinalize();
  // Draws one frame and, while animating, steps every open window one frame on.
  void DirectTimerTimer(int lagCount);
  // The frame period for the velocity and the step, after each drawn frame.
  void AdvanceAnimation();
  void SpinZoomChange();
  // Sizes the window for the zoom; the preview takes whatever the panels leave.
  void ApplyZoomSize();
  void LblColorDblClick();
  void BtnAniStartClick();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildTopPanel();
  void BuildOffsetPanel();
  void BuildFramePanel();
  void CreateSlotWindows();
  void CreatePreview();
  // Places the panels and the preview for a window of width x height.
  void LayOutForSize(int width, int height);
  // Writes a spin field's value into the PX or PY of the edited image.
  void StoreOffset(SpinField* field, std::int16_t ImageEntry::*offset);
  void NudgeOffsets(int dx, int dy, bool yFirst);
  bool AnyLoading() const;

  std::array<std::unique_ptr<LibraryWindow>, kSlotCount> windows_;
  // What the last drawn frame was drawn from; an unchanged frame is not drawn again.
  std::unique_ptr<PreviewInputs> lastFrame_;
  // The colour dialog starts where it was last confirmed.
  QColor lastChosenColor_{Qt::black};
};

}  // namespace zil::ui
