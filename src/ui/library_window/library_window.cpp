// The image list window: its controls, showing and closing, the file commands and
// the files dropped on it.
#include "ui/library_window/library_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <new>
#include <stdexcept>
#include <vector>

#include "core/import_export/bitmap_import.h"
#include "core/import_export/image_export.h"
#include "ui/app/error_guard.h"
#include "ui/app/ui_font.h"
#include "ui/app/user_dialogs.h"
#include "ui/document/commands/replace_palette_command.h"
#include "ui/document/dropped_files.h"
#include "ui/document/image_clipboard.h"
#include "ui/document/jobs/library_file_jobs.h"
#include "ui/document/library_document.h"
#include "ui/document/library_files.h"
#include "ui/widgets/progress_gauge.h"
#include "ui/widgets/spin_field.h"
#include "ui/widgets/tool_icons.h"

namespace zil::ui {

namespace {

// The client area of the designed 419 x 612 window; the grid spans its width (411).
constexpr int kClientWidth = 411;
// The designed 585, and one more row of bands (32) so the grid keeps its designed height.
constexpr int kClientHeight = 617;
constexpr int kStatusHeight = 60;
constexpr int kGaugeHeight = 29;
constexpr int kToolButtonSize = 26;

QLabel* MakeLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->adjustSize();
  return label;
}

// A panel of one control-bar band: its controls in a row.
QHBoxLayout* MakeBandPanel(QWidget*& panel, const char* name) {
  panel = new QWidget;
  panel->setObjectName(QString::fromLatin1(name));
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(4, 0, 4, 0);
  return row;
}

// A caption and its spin field, added to a band's row.
SpinField* AddLabelledSpin(QHBoxLayout* row, const QString& caption, const char* name, int width) {
  QWidget* panel = row->parentWidget();
  row->addWidget(MakeLabel(caption, panel));
  auto* spin = new SpinField(panel);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setFixedWidth(width);
  row->addWidget(spin);
  return spin;
}

bool SameFile(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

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
  buildControlBar();
  buildStatusPanel();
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

QToolBar* LibraryWindow::addBand(QWidget* content, const QString& name) {
  auto* band = new QToolBar(controlBar_);
  band->setObjectName(name);
  band->setMovable(true);
  band->setFloatable(false);
  band->setAllowedAreas(Qt::TopToolBarArea);
  band->addWidget(content);
  controlBar_->addToolBar(Qt::TopToolBarArea, band);
  return band;
}

// The control bar is a main window of its own inside this one: its tool bars are the
// bands the user can drag, and the grid is its central widget.
void LibraryWindow::buildControlBar() {
  controlBar_ = new QMainWindow(this);
  controlBar_->setWindowFlags(Qt::Widget);  // its constructor always makes a window
  controlBar_->setObjectName(QStringLiteral("ControlBar1"));
  buildToolBar();

  slotLabel_ = new QLabel(QStringLiteral("0"));
  slotLabel_->setObjectName(QStringLiteral("Label1"));
  QFont digit = font();
  digit.setPixelSize(29);
  digit.setBold(true);
  slotLabel_->setFont(digit);
  slotLabel_->setAlignment(Qt::AlignCenter);
  slotLabel_->setFixedSize(20, 30);
  slotLabel_->setAutoFillBackground(true);
  slotLabel_->setBackgroundRole(QPalette::HighlightedText);
  slotLabel_->installEventFilter(this);
  addBand(slotLabel_, QStringLiteral("bandSlot"));
  controlBar_->addToolBarBreak(Qt::TopToolBarArea);

  QHBoxLayout* sizeRow = MakeBandPanel(sizePanel_, "pnlSize");
  cellWidthField_ = AddLabelledSpin(sizeRow, tr("넓이"), "SpinWidth", 67);
  cellWidthField_->SetIncrement(12);
  cellWidthField_->SetValue(48);
  cellHeightField_ = AddLabelledSpin(sizeRow, tr("높이"), "SpinHeight", 70);
  cellHeightField_->SetIncrement(8);
  cellHeightField_->SetValue(32);
  addBand(sizePanel_, QStringLiteral("bandSize"));

  QHBoxLayout* stretchRow = MakeBandPanel(stretchPanel_, "pnlStretch");
  stretchBox_ = new QCheckBox(tr("Stretch Draw"), stretchPanel_);
  stretchBox_->setObjectName(QStringLiteral("CkStretch"));
  stretchRow->addWidget(stretchBox_);
  addBand(stretchPanel_, QStringLiteral("bandStretch"));

  // The tool bar, with undo and redo, takes the first row beside the slot digit, so the
  // transparent index has a row of its own below the cell size.
  controlBar_->addToolBarBreak(Qt::TopToolBarArea);
  QHBoxLayout* transparentRow = MakeBandPanel(transparentPanel_, "Panel1");
  transparentField_ = AddLabelledSpin(transparentRow, tr("투명"), "SpinTransparent", 47);
  addBand(transparentPanel_, QStringLiteral("bandTransparent"));

  grid_->SetDefaultColWidth(48);
  grid_->SetDefaultRowHeight(32);
  controlBar_->setCentralWidget(grid_);
}

void LibraryWindow::buildToolBar() {
  toolBar_ = new QToolBar(controlBar_);
  toolBar_->setObjectName(QStringLiteral("ToolBar2"));
  toolBar_->setMovable(true);
  toolBar_->setFloatable(false);
  toolBar_->setAllowedAreas(Qt::TopToolBarArea);
  toolBar_->setIconSize(QSize(kToolIconSize, kToolIconSize));
  auto button = [this](const char* name, ToolIconKind icon, const QString& hint, auto handler) {
    auto* b = new QToolButton(toolBar_);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(ToolIcon(icon));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFixedSize(kToolButtonSize, kToolButtonSize);
    connect(b, &QToolButton::clicked, this, Guarded(handler));
    toolBar_->addWidget(b);
    return b;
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
  toolBar_->addSeparator();
  button("btnExport", ToolIconKind::Export, tr("Export"), [this] { exportImages(); });
  toolBar_->addSeparator();
  undoButton_ = button("btnUndo", ToolIconKind::Undo, QString(), [this] { document_->undo(); });
  redoButton_ = button("btnRedo", ToolIconKind::Redo, QString(), [this] { document_->redo(); });
  showHistoryState();
  controlBar_->addToolBar(Qt::TopToolBarArea, toolBar_);
}

// The status panel: first and last index of the frame range, and the gauge at its
// bottom, which long operations show by growing the panel.
void LibraryWindow::buildStatusPanel() {
  statusPanel_ = new QWidget(this);
  statusPanel_->setObjectName(QStringLiteral("pnlStatus"));
  statusPanel_->setFixedHeight(kStatusHeight);
  auto* column = new QVBoxLayout(statusPanel_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* labels = new QWidget(statusPanel_);
  MakeLabel(tr("FirstIndex :"), labels)->move(16, 8);
  firstIndexLabel_ = MakeLabel(QStringLiteral("0"), labels);
  firstIndexLabel_->setObjectName(QStringLiteral("LblFirstIndex"));
  firstIndexLabel_->setMinimumWidth(70);
  firstIndexLabel_->move(96, 8);
  MakeLabel(tr("LastIndex :"), labels)->move(173, 8);
  lastIndexLabel_ = MakeLabel(QStringLiteral("7"), labels);
  lastIndexLabel_->setObjectName(QStringLiteral("LblLastIndex"));
  lastIndexLabel_->setMinimumWidth(70);
  lastIndexLabel_->move(248, 8);
  column->addWidget(labels, 1);
  gauge_ = new ProgressGauge(statusPanel_);
  gauge_->setObjectName(QStringLiteral("ggProgress"));
  gauge_->setFixedHeight(kGaugeHeight);
  column->addWidget(gauge_);
}

// Shortcuts of this window only: Ctrl+O here adds bitmaps, it does not open a library.
void LibraryWindow::buildActions() {
  auto action = [this](const char* name, QKeyCombination key, auto handler) {
    auto* a = new QAction(this);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(QKeySequence(key));
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, Guarded(handler));
    addAction(a);
    return a;
  };
  action("actOpen", Qt::CTRL | Qt::Key_O, [this] { addBitmaps(); });
  action("actSave", Qt::CTRL | Qt::Key_S, [this] { saveLibrary(); });
  action("actLoadPalette", Qt::CTRL | Qt::Key_A, [this] { loadPalette(); });
  action("actCut", Qt::CTRL | Qt::Key_X, [this] { cutImages(); });
  action("actCopy", Qt::CTRL | Qt::Key_C, [this] { copyImages(); });
  action("actPaste", Qt::CTRL | Qt::Key_V, [this] { pasteImages(); });
  action("actDelete", Qt::CTRL | Qt::Key_D, [this] { deleteImages(); });
  action("actExport", Qt::CTRL | Qt::Key_E, [this] { exportImages(); });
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
  grid_->SetCellPainter(this);
  grid_->installEventFilter(this);
  connect(grid_, &ImageGrid::Click, this, &LibraryWindow::currentCellChosen);
  connect(grid_, &ImageGrid::CurrentChanged, this, &LibraryWindow::currentCellChanged);
  // A right press belongs to the context menu: it starts no frame range.
  connect(grid_, &ImageGrid::MouseDown, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers) {
    if (button != Qt::RightButton) RunGuarded([&] { handleGridPress(); });
  });
  connect(grid_, &ImageGrid::MouseUp, this,
          [this](Qt::MouseButton, Qt::KeyboardModifiers keys) { RunGuarded([&] { handleGridRelease(keys); }); });
  connect(cellWidthField_, &SpinField::Changed, this, Guarded([this] { applyCellSize(); }));
  connect(cellHeightField_, &SpinField::Changed, this, Guarded([this] { applyCellSize(); }));
  connect(cellWidthField_, &SpinField::DoubleClicked, this, Guarded([this] { resetCellSize(cellWidthField_); }));
  connect(cellHeightField_, &SpinField::DoubleClicked, this, Guarded([this] { resetCellSize(cellHeightField_); }));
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
  loadingPath_ = path;
  show();
  jobs_->startLoad(path);
}

void LibraryWindow::showRecovered(const QString& caption, const QString& path, ImageLibrary library) {
  document_->restore(std::move(library), path);
  caption_ = caption;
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
  lastIndexLabel_->setText(QString::number(grid_->ColCount()));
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

// The dialog offers the file this library came from or was last saved to; another
// file that is already there is replaced only when the user agrees, and so is this
// library's own file when another program wrote it meanwhile (two editors on one
// library would otherwise each throw away what the other saved).
bool LibraryWindow::saveLibrary() {
  if (!acceptsEdits()) return false;
  FileRequest request;
  request.InitialName = document_->filePath();
  request.Filter =
      tr("ZIL(Zorvek Image Library)") + QStringLiteral("|*.zil|") + tr("All Files") + QStringLiteral("|*.*");
  request.DefaultSuffix = QStringLiteral("ZIL");
  const QString path = Dialogs().SaveFileName(request);
  if (path.isEmpty()) return false;
  if (!SameFile(path, document_->filePath()) && !MayReplaceFiles({path})) return false;
  if (SameFile(path, document_->filePath()) && document_->fileChangedOnDisk() &&
      !Dialogs().AskYesNo(tr("Confirm"),
                          tr("%1 was changed by another program since it was opened or last saved.\n"
                             "Do you want to replace it?")
                              .arg(path),
                          DefaultButton::No)) {
    return false;
  }
  return jobs_->startSave(path);
}

void LibraryWindow::addBitmaps() {
  if (!acceptsEdits()) return;
  FileRequest request;
  request.InitialName = QStringLiteral("*.bmp");
  request.Filter = tr("Pictures and sprite sheets") + QStringLiteral("|*.bmp;*.png;*.json|") + tr("All Files") +
                   QStringLiteral("|*.*");
  request.Multiple = true;
  // The dialog gives its selection in the order of the clicks: the pictures go in by
  // name, as dropped ones do.
  const QStringList files = InNaturalOrder(Dialogs().OpenFileNames(request));
  if (files.isEmpty()) {
    document_->markChanged();  // the command marks the library changed even when cancelled
    return;
  }
  importFiles(files);
}

void LibraryWindow::importFiles(const QStringList& files) {
  if (!acceptsEdits()) return;
  jobs_->startImport(files, transparentField_->Value());
}

// A failed load gives the slot back instead of showing an empty library; every
// failure is shown in the error box. A close that waited for the work goes on.
void LibraryWindow::finishWork(bool ok, const QString& error) {
  // (A cancelled load has no error: its window is closing anyway.)
  if (!ok && !error.isEmpty() && !loadingPath_.isEmpty()) {
    hide();
    document_->clear();
    emit loadFailed();
  }
  loadingPath_.clear();
  if (!error.isEmpty()) ShowErrorBox(error);
  if (closeAfterWork_) {
    closeAfterWork_ = false;
    if (ok) close();
  }
}

void LibraryWindow::exportImages() {
  if (!acceptsEdits()) return;
  const ImageLibrary& library = document_->library();
  if (library.Count() == 0) {
    Dialogs().ShowMessage(tr("The library has no images to export."));
    return;
  }
  const std::optional<ExportChoice> choice = Dialogs().ChooseExportFolder();
  if (!choice || choice->Folder.isEmpty()) return;
  auto [first, last] = selectedRange();
  if (first > last) {
    first = 0;
    last = library.Count() - 1;
  }
  // Every file is staged first and moved into the folder only when all were written,
  // so a failure leaves the folder as it was.
  showProgress(0, last - first);
  std::vector<int> leftOut;
  try {
    ExportFolder folder(FileSystemPath(choice->Folder));
    for (int index = first; index <= last; ++index) {
      folder.WriteImage(index, library.At(index), library.Palette, choice->Format);
      advanceProgress(1);
    }
    folder.Commit();
    leftOut = folder.LeftOut();
  } catch (const std::bad_alloc&) {
    hideProgress();
    throw;
  } catch (const std::exception& error) {
    hideProgress();
    throw NamedFailure(choice->Folder, error);
  }
  hideProgress();
  if (!leftOut.empty()) Dialogs().ShowMessage(QString::fromStdString(LeftOutMessage(leftOut)));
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

// A palette file changes the colours it covers, as one step of the history; one that
// cannot be read changes none.
void LibraryWindow::loadPalette() {
  if (!acceptsEdits()) return;
  FileRequest request;
  request.InitialName = QStringLiteral("*.pal");
  request.Filter = PaletteFileFilter();
  request.Multiple = true;
  const QStringList files = Dialogs().OpenFileNames(request);
  if (files.isEmpty()) return;
  const QString& path = files.first();
  PaletteBytes palette = document_->palette();
  QString reason;
  if (!ReadPaletteFile(path, palette, reason)) {
    Dialogs().ShowMessage(reason);
    return;
  }
  if (palette != document_->palette()) document_->edit(std::make_unique<ReplacePaletteCommand>(*document_, palette));
}

void LibraryWindow::showProgress(int minimum, int maximum) {
  statusPanel_->setFixedHeight(statusPanel_->maximumHeight() + kGaugeHeight);
  gauge_->setRange(minimum, maximum);
  gauge_->setProgress(0);
  gauge_->show();
}

void LibraryWindow::advanceProgress(int delta) { gauge_->setProgress(gauge_->progress() + delta); }

void LibraryWindow::hideProgress() {
  statusPanel_->setFixedHeight(statusPanel_->maximumHeight() - kGaugeHeight);
  gauge_->hide();
}

}  // namespace zil::ui
