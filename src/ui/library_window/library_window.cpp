#include "ui/library_window/library_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/import_export/bitmap_import.h"
#include "ui/app/error_guard.h"
#include "ui/app/error_report.h"
#include "ui/app/ui_font.h"
#include "ui/app/user_dialogs.h"
#include "ui/app/window_action.h"
#include "ui/document/dropped_files.h"
#include "ui/document/image_clipboard.h"
#include "ui/document/jobs/library_file_jobs.h"
#include "ui/document/library_document.h"
#include "ui/library_window/actions/clipboard_actions.h"
#include "ui/library_window/actions/file_actions.h"
#include "ui/library_window/control_bar.h"
#include "ui/library_window/grid_menu.h"
#include "ui/library_window/library_grid.h"
#include "ui/library_window/status_panel.h"
#include "ui/widgets/image_grid.h"
#include "ui/widgets/int_text.h"
#include "ui/widgets/spin_field.h"
#include "ui/widgets/tool_icons.h"

namespace zil::ui {

namespace {

// The client area of the designed 419 x 612 window; the grid spans its width (411).
constexpr int kClientWidth = 411;
constexpr int kClientHeight = 585;
constexpr int kToolButtonSize = 26;

}  // namespace

LibraryWindow::LibraryWindow(ImageClipboard& clipboard)
    : QWidget(nullptr, Qt::Window), clipboard_(clipboard), document_(new LibraryDocument(this)) {
  jobs_ = std::make_unique<LibraryFileJobs>(*document_);
  setObjectName(QStringLiteral("FrmImgList"));
  setFont(UiFont());
  setAcceptDrops(true);
  resize(kClientWidth, kClientHeight);
  grid_ = new ImageGrid;
  grid_->setObjectName(QStringLiteral("ImgGrid"));
  cells_ = std::make_unique<LibraryGrid>(*grid_, *document_);
  buildControlBar();
  statusPanel_ = new StatusPanel(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(controlBar_, 1);
  layout->addWidget(statusPanel_);
  buildActions();
  connectGrid();
  buildGridMenu();
  connectDocument();
  range_ = FrameRange(0, 0, 0);
  transparentField_->SetValue(kDefaultTransparentIndex);
}

// A running job ends before the document it works on, while the window is whole.
LibraryWindow::~LibraryWindow() { jobs_.reset(); }

void LibraryWindow::buildControlBar() {
  controlBar_ = new ControlBar(
      this, grid_, [this](QToolBar& toolBar) { buildToolBar(toolBar); },
      [this](QToolBar& toolBar) { buildMoreTools(toolBar); });
  slotLabel_ = controlBar_->slotLabel();
  slotLabel_->installEventFilter(this);
  cellWidthField_ = controlBar_->cellWidthField();
  cellHeightField_ = controlBar_->cellHeightField();
  stretchBox_ = controlBar_->stretchBox();
  transparentField_ = controlBar_->transparentField();
}

// A tool button of `toolBar` that runs one of the window's commands.
template <typename Handler>
QToolButton* LibraryWindow::addToolButton(QToolBar& toolBar, const char* name, ToolIconKind icon, const QString& hint,
                                          Handler handler) {
  auto* b = new QToolButton(&toolBar);
  b->setObjectName(QString::fromLatin1(name));
  b->setIcon(ToolIcon(icon));
  b->setToolTip(hint);
  b->setAutoRaise(true);
  b->setFixedSize(kToolButtonSize, kToolButtonSize);
  connect(b, &QToolButton::clicked, this, Guarded(handler));
  toolBar.addWidget(b);
  return b;
}

// The designed tool bar: its buttons run the window's commands.
void LibraryWindow::buildToolBar(QToolBar& toolBar) {
  toolBar_ = &toolBar;
  auto button = [this](const char* name, ToolIconKind icon, const QString& hint, auto handler) {
    return addToolButton(*toolBar_, name, icon, hint, handler);
  };
  button("btnAddBmp", ToolIconKind::AddBitmap, tr("Bitmap File을 부르기"), [this] { addBitmaps(); });
  toolBar_->addSeparator();
  button("btnSave", ToolIconKind::Save, tr("Zorvek Image Library File로 저장하기"), [this] { saveLibrary(); });
  toolBar_->addSeparator();
  button("btnLoadPalette", ToolIconKind::LoadPalette, tr("Palette를 불러오기"), [this] { loadPalette(); });
  toolBar_->addSeparator();
  button("btnCut", ToolIconKind::Cut, tr("Cut"), [this] { cutImages(); });
  button("btnCopy", ToolIconKind::Copy, tr("Copy"), [this] { copyImages(); });
  button("btnPaste", ToolIconKind::Paste, tr("Paste"), [this] { pasteImages(); });
  button("btnDelete", ToolIconKind::Delete, tr("Delete"), [this] { deleteImages(); });
}

// The tool buttons added to the designed ones, in a band after the designed controls.
void LibraryWindow::buildMoreTools(QToolBar& toolBar) {
  addToolButton(toolBar, "btnExport", ToolIconKind::Export, tr("Export"), [this] { exportImages(); });
  undoButton_ = addToolButton(toolBar, "btnUndo", ToolIconKind::Undo, QString(), [this] { document_->undo(); });
  redoButton_ = addToolButton(toolBar, "btnRedo", ToolIconKind::Redo, QString(), [this] { document_->redo(); });
  showHistoryState();
}

// Shortcuts of this window only: Ctrl+O here adds bitmaps, it does not open a library.
void LibraryWindow::buildActions() {
  auto action = [this](const char* name, QKeyCombination key, auto handler) {
    return AddWindowAction(this, name, {QKeySequence(key)}, handler);
  };
  action("actOpen", Qt::CTRL | Qt::Key_O, [this] { addBitmaps(); });
  action("actSave", Qt::CTRL | Qt::Key_S, [this] { saveLibrary(); });
  action("actLoadPalette", Qt::CTRL | Qt::Key_A, [this] { loadPalette(); });
  action("actCut", Qt::CTRL | Qt::Key_X, [this] { cutImages(); });
  action("actCopy", Qt::CTRL | Qt::Key_C, [this] { copyImages(); });
  action("actPaste", Qt::CTRL | Qt::Key_V, [this] { pasteImages(); });
  action("actDelete", Qt::CTRL | Qt::Key_D, [this] { deleteImages(); });
  action("actExport", Qt::CTRL | Qt::Key_E, [this] { exportImages(); });
  action("actStage", Qt::CTRL | Qt::Key_T, [this] { emit stageRequested(); });
  action("actUndo", Qt::CTRL | Qt::Key_Z, [this] { document_->undo(); });
  action("actRedo", Qt::CTRL | Qt::Key_Y, [this] {
    document_->redo();
  })->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
}

// The buttons say what they would undo or redo, and are off when there is nothing.
void LibraryWindow::showHistoryState() {
  const EditHistory& history = document_->history();
  undoButton_->setEnabled(document_->canUndo());
  redoButton_->setEnabled(document_->canRedo());
  undoButton_->setToolTip(history.canUndo() ? tr("Undo %1").arg(history.undoText()) : tr("Undo"));
  redoButton_->setToolTip(history.canRedo() ? tr("Redo %1").arg(history.redoText()) : tr("Redo"));
}

// After an undo or redo the current cell shows the first image the step put back.
void LibraryWindow::showReplayed(int index) {
  if (index < 0) return;
  selectIndex(index);
  emit currentCellChosen();
}

void LibraryWindow::connectGrid() {
  grid_->SetCellPainter(cells_.get());
  grid_->installEventFilter(this);
  connect(grid_, &ImageGrid::Click, this, &LibraryWindow::currentCellChosen);
  connect(grid_, &ImageGrid::CurrentChanged, this, &LibraryWindow::currentCellChanged);
  // A press of any button starts the frame range; the right one's menu comes after.
  connect(grid_, &ImageGrid::MouseDown, this,
          [this](Qt::MouseButton, Qt::KeyboardModifiers) { RunGuarded([&] { handleGridPress(); }); });
  connect(grid_, &ImageGrid::MouseUp, this,
          [this](Qt::MouseButton, Qt::KeyboardModifiers keys) { RunGuarded([&] { handleGridRelease(keys); }); });
  connect(cellWidthField_, &SpinField::Changed, this, Guarded([this] { applyCellSize(); }));
  connect(cellHeightField_, &SpinField::Changed, this, Guarded([this] { applyCellSize(); }));
  connect(cellWidthField_, &SpinField::DoubleClicked, this, Guarded([this] { resetCellSize(cellWidthField_); }));
  connect(cellHeightField_, &SpinField::DoubleClicked, this, Guarded([this] { resetCellSize(cellHeightField_); }));
  connect(stretchBox_, &QCheckBox::toggled, this, [this](bool on) { cells_->setStretched(on); });
  connect(stretchBox_, &QCheckBox::clicked, this, Guarded([this] { repaintGrid(); }));
}

// The grid follows the document: images in or out lay it out again (a changed count
// changes the rows), and any change shows the current cell's new image.
void LibraryWindow::connectDocument() {
  connect(document_, &LibraryDocument::entriesInserted, this, [this] { relayoutGrid(); });
  connect(document_, &LibraryDocument::entriesRemoved, this, [this] { relayoutGrid(); });
  connect(document_, &LibraryDocument::libraryReset, this, [this] { relayoutGrid(); });
  connect(document_, &LibraryDocument::paletteChanged, this, [this] { repaintGrid(); });
  connect(document_, &LibraryDocument::entriesExchanged, this, [this] { repaintGrid(); });
  connect(document_, &LibraryDocument::changed, this, &LibraryWindow::currentCellChanged);
  connect(jobs_.get(), &LibraryFileJobs::progressStarted, this, &LibraryWindow::showProgress);
  connect(jobs_.get(), &LibraryFileJobs::progressAdvanced, this, &LibraryWindow::advanceProgress);
  connect(jobs_.get(), &LibraryFileJobs::progressEnded, this, &LibraryWindow::hideProgress);
  // Whatever way a job ends, no gauge outlives it.
  connect(jobs_.get(), &LibraryFileJobs::finished, this, &LibraryWindow::hideProgress);
  connect(jobs_.get(), &LibraryFileJobs::finished, this, &LibraryWindow::finishWork);
  connect(document_, &LibraryDocument::historyChanged, this, &LibraryWindow::showHistoryState);
  connect(document_, &LibraryDocument::replayed, this, [this](int index) { RunGuarded([&] { showReplayed(index); }); });
}

void LibraryWindow::setSlotNumber(int slot) {
  slot_ = slot;
  slotLabel_->setText(QString::number(slot));
}

void LibraryWindow::showNew() {
  document_->clear();
  caption_ = tr("New");
  show();
}

void LibraryWindow::showLoading(const QString& path) {
  document_->clear();
  caption_ = path;
  show();
  jobs_->startLoad(path);
}

void LibraryWindow::showRecovered(RecoverySnapshot snapshot) {
  document_->restore(std::move(snapshot.Library), QString::fromStdString(snapshot.Info.OriginalPath),
                     snapshot.Info.OriginalFile);
  caption_ = QString::fromStdString(snapshot.Info.Caption);
  show();
}

void LibraryWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only a change from hidden to shown, not a restore by the window system.
  if (!event->spontaneous()) prepareShown();
}

void LibraryWindow::prepareShown() {
  cellWidthField_->SetValue(48);
  cellHeightField_->SetValue(32);
  setSlotNumber(slot_);
  emit currentCellChosen();
  setWindowTitle(caption_ + QLatin1Char('-') + slotLabel_->text());
  statusPanel_->setLastIndex(grid_->ColCount());
  range_ = FrameRange(range_.first(), range_.current(), grid_->ColCount());
}

void LibraryWindow::closeEvent(QCloseEvent* event) {
  if (closeLibrary()) {
    event->accept();
  } else {
    event->ignore();
  }
}

// A window whose library is still loading closes at once: the load is cancelled and
// nothing was changed yet. One that is saving or importing closes when that ends, so
// no file is left half-written and no image half-added.
bool LibraryWindow::closeLibrary() {
  if (jobs_->isLoading()) {
    jobs_->cancelLoad();
    jobs_->waitUntilIdle();
  } else if (document_->isBusy()) {
    closeAfterWork_ = true;
    return false;
  }
  if (!document_->isSaved() && Dialogs().AskYesNo(tr("Confirm"), tr("변경된 내용을 저장하시겠습니까?"))) {
    // The window closes once the save has succeeded; a cancelled or failed save keeps
    // it open with its images.
    closeAfterWork_ = saveLibrary();
    return false;
  }
  emit closed();
  document_->clear();
  return true;
}

bool LibraryWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::Resize) relayoutGrid();
  if (watched == slotLabel_ && event->type() == QEvent::MouseButtonDblClick) {
    emit moveUpRequested();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

bool LibraryWindow::acceptsEdits() const { return !document_->isBusy(); }

bool LibraryWindow::saveLibrary() { return FileActions(*document_, *jobs_).save(); }

void LibraryWindow::addBitmaps() { FileActions(*document_, *jobs_).addBitmaps(transparentField_->Value()); }

void LibraryWindow::importFiles(const QStringList& files) {
  FileActions(*document_, *jobs_).importFiles(files, transparentField_->Value());
}

void LibraryWindow::loadPalette() { FileActions(*document_, *jobs_).loadPalette(); }

void LibraryWindow::exportImages() { FileActions(*document_, *jobs_).exportImages(cells_->selection(), *statusPanel_); }

// Every failure is shown in the error box; a library that could not be read leaves the
// window open and empty under its path. A close that waited for the work goes on.
void LibraryWindow::finishWork(bool ok, const QString& error) {
  if (!error.isEmpty()) ReportFailure(error);
  if (closeAfterWork_) {
    closeAfterWork_ = false;
    if (ok) close();
  }
}

void LibraryWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (acceptsEdits() && isVisible() && !DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void LibraryWindow::dropEvent(QDropEvent* event) {
  const QStringList files = InNaturalOrder(DroppedFiles(event->mimeData()));
  if (!acceptsEdits() || files.isEmpty()) return;
  event->acceptProposedAction();
  RunGuarded([&] { importFiles(files); });
}

// The grid's context menu; its items are also this window's actions.
void LibraryWindow::buildGridMenu() {
  gridMenu_ = new GridMenu(*this, *document_, clipboard_, *cells_, *statusPanel_);
  gridMenu_->setTransparentIndexSource([this] { return transparentField_->Value(); });
  // The grid takes every press for itself, so the menu comes with the right button's
  // release, where the pointer is then; opened on the press, the release would land on it.
  connect(grid_, &ImageGrid::MouseUp, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers) {
    if (button != Qt::RightButton) return;
    RunGuarded([&] { showGridMenu(grid_->viewport()->mapFromGlobal(QCursor::pos())); });
  });
}

void LibraryWindow::showGridMenu(const QPoint& point) {
  cells_->selectForMenu(point);
  gridMenu_->popupAt(grid_->viewport()->mapToGlobal(point));
}

void LibraryWindow::setVelocity(int velocity) { gridMenu_->setVelocity(velocity); }

QMenu* LibraryWindow::gridMenu() const { return gridMenu_; }

// The grid: its cells and selection are the LibraryGrid's; the frame range is the
// window's, as the main window tells and reads it.
int LibraryWindow::currentIndex() const { return cells_->currentIndex(); }

const ImageEntry* LibraryWindow::currentEntry() const { return cells_->currentEntry(); }

int LibraryWindow::cellCount() const { return cells_->cellCount(); }

std::pair<int, int> LibraryWindow::selectedRange() const { return cells_->selectedRange(); }

void LibraryWindow::selectIndex(int index) { cells_->selectCell(FrameRange::cellFor(index, cellCount())); }

void LibraryWindow::updateGridSize() { cells_->updateSize(); }

void LibraryWindow::relayoutGrid() { cells_->relayout(); }

void LibraryWindow::repaintGrid() { cells_->repaint(); }

void LibraryWindow::applyCellSize() { cells_->setCellSize(cellWidthField_->Value(), cellHeightField_->Value()); }

void LibraryWindow::resetCellSize(SpinField* field) {
  if (field == cellWidthField_) {
    cellWidthField_->SetValue(48);
  } else {
    cellHeightField_->SetValue(108);
  }
}

void LibraryWindow::stepSelectionForward() { cells_->stepForward(); }

void LibraryWindow::stepSelectionBack() { cells_->stepBack(); }

// A press starts a frame range at the pressed cell (range box ticked) or spans the
// whole grid (range box clear).
void LibraryWindow::handleGridPress() {
  cells_->press();
  if (!rangeEnabled_) {
    range_.spanCells(cellCount());
    return;
  }
  // The range starts here even when the frame count then proves not to be an integer:
  // that raises with the last frame and the labels as they were.
  range_ = FrameRange(currentIndex(), currentIndex(), range_.last());
  range_.startAt(currentIndex(), StrToInt(frameCountText_), cellCount());
  showFrameRange();
  emit frameRangeStarted();
}

void LibraryWindow::handleGridRelease(Qt::KeyboardModifiers modifiers) { cells_->release(modifiers); }

void LibraryWindow::setFrameRange(const FrameRange& range) {
  range_ = range;
  showFrameRange();
}

void LibraryWindow::showFrameRange() {
  statusPanel_->setFirstIndex(range_.first());
  statusPanel_->setLastIndex(range_.last());
}

void LibraryWindow::stepFrameForward() {
  if (const std::optional<int> wrapped = range_.stepForward()) selectIndex(*wrapped);
}

void LibraryWindow::stepFrameBack() {
  if (const std::optional<int> wrapped = range_.stepBack()) selectIndex(*wrapped);
}

void LibraryWindow::bounceFrame(bool forward) {
  if (currentIndex() != FrameRange::cellFor(range_.current(), cellCount())) range_.moveTo(currentIndex());
  selectIndex(forward ? range_.bounceForward() : range_.bounceBack());
}

// Commands on the selected images.
void LibraryWindow::copyImages() { ClipboardActions(*document_, clipboard_).copy(cells_->selection()); }

void LibraryWindow::cutImages() { ClipboardActions(*document_, clipboard_).cut(cells_->selection()); }

void LibraryWindow::pasteImages() { ClipboardActions(*document_, clipboard_).paste(currentIndex()); }

void LibraryWindow::deleteImages() { ClipboardActions(*document_, clipboard_).remove(cells_->selection()); }

void LibraryWindow::showProgress(int minimum, int maximum) { statusPanel_->ProgressBegin(minimum, maximum); }

void LibraryWindow::advanceProgress(int delta) { statusPanel_->ProgressStep(delta); }

void LibraryWindow::hideProgress() { statusPanel_->ProgressEnd(); }

}  // namespace zil::ui
