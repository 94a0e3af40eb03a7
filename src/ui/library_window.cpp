// The image list window: its controls, showing and closing, the file commands and
// the files dropped on it.
#include "ui/library_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/bitmap_import.h"
#include "core/image_export.h"
#include "core/library_file.h"
#include "core/palette_text.h"
#include "ui/dropped_files.h"
#include "ui/error_guard.h"
#include "ui/int_text.h"
#include "ui/main_window.h"
#include "ui/progress_gauge.h"
#include "ui/spin_field.h"
#include "ui/tool_icons.h"
#include "ui/ui_font.h"
#include "ui/user_dialogs.h"

namespace zil::ui {

namespace {

// The client area of the designed 419 x 612 window; the grid spans its width (411).
constexpr int kClientWidth = 411;
constexpr int kClientHeight = 585;
// Status panel height without the gauge; ProgressBegin adds kGaugeHeight (60 + 29 = 89) and
// ProgressEnd takes it off again.
constexpr int kStatusHeight = 60;
constexpr int kGaugeHeight = 29;
constexpr int kToolButtonSize = 26;

// Description and pattern parts alternate, separated by '|': the .zil pattern first, then every
// file.
const QString kLibraryFilter = QStringLiteral("ZIL(Zorvek Image Library)|*.zil|All Files|*.*");

// QFile::encodeName gives the bytes the local file system expects for a name, so non-ASCII paths
// survive the step to std::string.
std::string FileSystemPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QLabel* MakeLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // adjustSize sizes the label to its text now, because the status panel places its labels with
  // move() and no layout sizes them.
  label->adjustSize();
  return label;
}

// A panel of one control-bar band: its controls in a row.
QHBoxLayout* MakeBandPanel(QWidget*& panel, const char* name) {
  // The panel is made without a parent; adding it to a band with QToolBar::addWidget gives it one.
  panel = new QWidget;
  panel->setObjectName(QString::fromLatin1(name));
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(4, 0, 4, 0);
  return row;
}

// A caption and its spin field, added to a band's row.
SpinField* AddLabelledSpin(QHBoxLayout* row, const QString& caption, const char* name, int width) {
  // The row must be the layout set on a band panel, as MakeBandPanel makes it, so parentWidget()
  // is that panel and the caption and spin become its children.
  QWidget* panel = row->parentWidget();
  row->addWidget(MakeLabel(caption, panel));
  auto* spin = new SpinField(panel);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setFixedWidth(width);
  row->addWidget(spin);
  return spin;
}

// An error of one file of a multi-file import (or of an export folder), naming it.
std::runtime_error NamedFailure(const QString& path, const std::exception& error) {
  const QString message = QString::fromUtf8(error.what());
  // When the message already names the path, a new error with the same text is returned, so
  // callers throw one type either way.
  if (message.contains(path)) return std::runtime_error(error.what());
  // Example: "bad header" for path x.bmp becomes "x.bmp: bad header".
  return std::runtime_error(QStringLiteral("%1: %2").arg(path, message).toStdString());
}

}  // namespace

// Build order matters: the grid exists before BuildControlBar sets it as the central widget,
// actions and connections come once every control exists, and FormCreate runs last because it
// reads the main window's frame count.
LibraryWindow::LibraryWindow(MainWindow& main) : QWidget(nullptr, Qt::Window), main_(main) {
  setObjectName(QStringLiteral("FrmImgList"));
  setFont(UiFont());
  setAcceptDrops(true);
  resize(kClientWidth, kClientHeight);
  ImgGrid = new ImageGrid;
  ImgGrid->setObjectName(QStringLiteral("ImgGrid"));
  BuildControlBar();
  BuildStatusPanel();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Stretch 1 gives the control bar, and so the grid, all the spare height; the status panel keeps
  // its fixed height.
  layout->addWidget(ControlBar1, 1);
  layout->addWidget(pnlStatus);
  BuildActions();
  ConnectGrid();
  FormCreate();
}

LibraryWindow::~LibraryWindow() = default;

// Each band is movable but not floatable and is held to the top area, so the user can reorder the
// bands inside ControlBar1 but never tear one out.
QToolBar* LibraryWindow::AddBand(QWidget* content, const QString& name) {
  auto* band = new QToolBar(ControlBar1);
  band->setObjectName(name);
  band->setMovable(true);
  band->setFloatable(false);
  band->setAllowedAreas(Qt::TopToolBarArea);
  band->addWidget(content);
  ControlBar1->addToolBar(Qt::TopToolBarArea, band);
  return band;
}

// The control bar is a main window of its own inside this one: its tool bars are the
// bands the user can drag, and the grid is its central widget.
void LibraryWindow::BuildControlBar() {
  ControlBar1 = new QMainWindow(this);
  ControlBar1->setWindowFlags(Qt::Widget);  // its constructor always makes a window
  ControlBar1->setObjectName(QStringLiteral("ControlBar1"));
  BuildToolBar();

  // First row: the transparent index band, then the slot number band; the break after them puts
  // the size and stretch bands on a second row.
  QHBoxLayout* transparentRow = MakeBandPanel(Panel1, "Panel1");
  SpinTransparent = AddLabelledSpin(transparentRow, QStringLiteral("투명"), "SpinTransparent", 47);
  AddBand(Panel1, QStringLiteral("bandTransparent"));

  Label1 = new QLabel(QStringLiteral("0"));
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont digit = font();
  digit.setPixelSize(29);
  digit.setBold(true);
  Label1->setFont(digit);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setFixedSize(20, 30);
  Label1->setAutoFillBackground(true);
  Label1->setBackgroundRole(QPalette::HighlightedText);
  // The filter turns a double-click on the number into Label1DblClick (see eventFilter).
  Label1->installEventFilter(this);
  AddBand(Label1, QStringLiteral("bandSlot"));
  ControlBar1->addToolBarBreak(Qt::TopToolBarArea);

  QHBoxLayout* sizeRow = MakeBandPanel(pnlSize, "pnlSize");
  SpinWidth = AddLabelledSpin(sizeRow, QStringLiteral("넓이"), "SpinWidth", 67);
  // Width steps by 12 and height by 8 from the defaults 48 x 32, which match the grid's default
  // cell size set below.
  SpinWidth->SetIncrement(12);
  SpinWidth->SetValue(48);
  SpinHeight = AddLabelledSpin(sizeRow, QStringLiteral("높이"), "SpinHeight", 70);
  SpinHeight->SetIncrement(8);
  SpinHeight->SetValue(32);
  AddBand(pnlSize, QStringLiteral("bandSize"));

  QHBoxLayout* stretchRow = MakeBandPanel(pnlStretch, "pnlStretch");
  CkStretch = new QCheckBox(QStringLiteral("Stretch Draw"), pnlStretch);
  CkStretch->setObjectName(QStringLiteral("CkStretch"));
  stretchRow->addWidget(CkStretch);
  AddBand(pnlStretch, QStringLiteral("bandStretch"));

  ImgGrid->SetDefaultColWidth(48);
  ImgGrid->SetDefaultRowHeight(32);
  ControlBar1->setCentralWidget(ImgGrid);
}

void LibraryWindow::BuildToolBar() {
  ToolBar2 = new QToolBar(ControlBar1);
  ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
  ToolBar2->setMovable(true);
  ToolBar2->setFloatable(false);
  ToolBar2->setAllowedAreas(Qt::TopToolBarArea);
  ToolBar2->setIconSize(QSize(kToolIconSize, kToolIconSize));
  // Makes one auto-raised button of fixed size whose click runs the handler wrapped by Guarded,
  // the same wrapping the shortcuts in BuildActions use, so a button and its key behave alike.
  auto button = [this](const char* name, ToolIconKind icon, const QString& hint, auto handler) {
    auto* b = new QToolButton(ToolBar2);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(ToolIcon(icon));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFixedSize(kToolButtonSize, kToolButtonSize);
    connect(b, &QToolButton::clicked, this, Guarded(handler));
    ToolBar2->addWidget(b);
    return b;
  };
  btnAddBmp = button("btnAddBmp", ToolIconKind::AddBitmap, QStringLiteral("Bitmap File을 부르기"),
                     [this] { BtnAddBmpClick(); });
  ToolBar2->addSeparator();
  btnSave = button("btnSave", ToolIconKind::Save, QStringLiteral("Zorvek Image Library File로 저장하기"),
                   [this] { BtnSaveClick(); });
  ToolBar2->addSeparator();
  btnLoadPalette = button("btnLoadPalette", ToolIconKind::LoadPalette, QStringLiteral("Palette를 불러오기"),
                          [this] { BtnLoadPaletteClick(); });
  ToolBar2->addSeparator();
  btnCut = button("btnCut", ToolIconKind::Cut, QStringLiteral("Cut"), [this] { btnCutClick(); });
  btnCopy = button("btnCopy", ToolIconKind::Copy, QStringLiteral("Copy"), [this] { BtnCopyClick(); });
  btnPaste = button("btnPaste", ToolIconKind::Paste, QStringLiteral("Paste"), [this] { BtnPasteClick(); });
  btnDelete = button("btnDelete", ToolIconKind::Delete, QStringLiteral("Delete"), [this] { BtnDeleteClick(); });
  ToolBar2->addSeparator();
  btnExport = button("btnExport", ToolIconKind::Export, QStringLiteral("Export"), [this] { BtnExportClick(); });
  ControlBar1->addToolBar(Qt::TopToolBarArea, ToolBar2);
}

// The status panel: first and last index of the frame range, and the gauge at its
// bottom, which long operations show by growing the panel.
void LibraryWindow::BuildStatusPanel() {
  pnlStatus = new QWidget(this);
  pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
  pnlStatus->setFixedHeight(kStatusHeight);
  auto* column = new QVBoxLayout(pnlStatus);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* labels = new QWidget(pnlStatus);
  // These labels have no layout: each is placed by move() at fixed pixel positions inside
  // `labels`, which takes the panel's spare height above the gauge.
  MakeLabel(QStringLiteral("FirstIndex :"), labels)->move(16, 8);
  LblFirstIndex = MakeLabel(QStringLiteral("0"), labels);
  LblFirstIndex->setObjectName(QStringLiteral("LblFirstIndex"));
  LblFirstIndex->setMinimumWidth(70);
  LblFirstIndex->move(96, 8);
  MakeLabel(QStringLiteral("LastIndex :"), labels)->move(173, 8);
  LblLastIndex = MakeLabel(QStringLiteral("7"), labels);
  LblLastIndex->setObjectName(QStringLiteral("LblLastIndex"));
  LblLastIndex->setMinimumWidth(70);
  LblLastIndex->move(248, 8);
  column->addWidget(labels, 1);
  ggProgress = new ProgressGauge(pnlStatus);
  ggProgress->setObjectName(QStringLiteral("ggProgress"));
  ggProgress->setFixedHeight(kGaugeHeight);
  column->addWidget(ggProgress);
}

// Shortcuts of this window only: Ctrl+O here adds bitmaps, it does not open a library.
void LibraryWindow::BuildActions() {
  // WindowShortcut context: the keys work while any widget of this window has focus, not in the
  // main window or in other library windows.
  auto action = [this](const char* name, QKeyCombination key, auto handler) {
    auto* a = new QAction(this);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(QKeySequence(key));
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, Guarded(handler));
    addAction(a);
    return a;
  };
  actOpen = action("actOpen", Qt::CTRL | Qt::Key_O, [this] { BtnAddBmpClick(); });
  actSave = action("actSave", Qt::CTRL | Qt::Key_S, [this] { BtnSaveClick(); });
  actLoadPalette = action("actLoadPalette", Qt::CTRL | Qt::Key_A, [this] { BtnLoadPaletteClick(); });
  actCut = action("actCut", Qt::CTRL | Qt::Key_X, [this] { btnCutClick(); });
  actCopy = action("actCopy", Qt::CTRL | Qt::Key_C, [this] { BtnCopyClick(); });
  actPaste = action("actPaste", Qt::CTRL | Qt::Key_V, [this] { BtnPasteClick(); });
  actDelete = action("actDelete", Qt::CTRL | Qt::Key_D, [this] { BtnDeleteClick(); });
  actExport = action("actExport", Qt::CTRL | Qt::Key_E, [this] { BtnExportClick(); });
}

void LibraryWindow::ConnectGrid() {
  // The grid asks this window to paint each cell (DrawCell forwards to ImgGridDrawCell), and the
  // filter sees the grid's resizes for FormResize.
  ImgGrid->SetCellPainter(this);
  ImgGrid->installEventFilter(this);
  connect(ImgGrid, &ImageGrid::Click, this, Guarded([this] { ImgGridClick(); }));
  // Mouse signals carry the button and modifiers, so the handler runs through RunGuarded inside a
  // lambda that takes them, instead of through Guarded.
  connect(ImgGrid, &ImageGrid::MouseDown, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers keys) {
    RunGuarded([&] { ImgGridMouseDown(button, keys); });
  });
  connect(ImgGrid, &ImageGrid::MouseUp, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers keys) {
    RunGuarded([&] { ImgGridMouseUp(button, keys); });
  });
  // Both size spins share one change handler; a double-click passes along which spin sent it.
  connect(SpinWidth, &SpinField::Changed, this, Guarded([this] { SpinWidthChange(); }));
  connect(SpinHeight, &SpinField::Changed, this, Guarded([this] { SpinWidthChange(); }));
  connect(SpinWidth, &SpinField::DoubleClicked, this, Guarded([this] { SpinWidthDblClick(SpinWidth); }));
  connect(SpinHeight, &SpinField::DoubleClicked, this, Guarded([this] { SpinWidthDblClick(SpinHeight); }));
  connect(CkStretch, &QCheckBox::clicked, this, Guarded([this] { CkStretchClick(); }));
}

void LibraryWindow::FormCreate() {
  FirstIndex = 0;
  CurIndex = 0;
  // Example: a frame count of 8 with FirstIndex 0 gives LastIndex 7. StrToInt reads the main
  // window's edit text, so that window must be built first.
  LastIndex = StrToInt(main_.EdtFrmCount->text()) + FirstIndex - 1;
  // A new window starts unchanged, so closing it asks nothing.
  Library.Saved = true;
  SpinTransparent->SetValue(kDefaultTransparentIndex);
}

void LibraryWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only a change from hidden to shown, not a restore by the window system.
  if (!event->spontaneous()) FormShow();
}

// The caller has just set the caption to "New" or to the library's path.
void LibraryWindow::FormShow() {
  // Each show resets the cell size spins to 48 x 32 and works out the slot, selection and last
  // index again, so a window shown again starts from the defaults.
  SpinWidth->SetValue(48);
  SpinHeight->SetValue(32);
  ShowSlotNumber();
  ImgGridClick();
  // Example: a caption "New" in slot 2 becomes "New-2".
  setWindowTitle(windowTitle() + QLatin1Char('-') + Label1->text());
  LblLastIndex->setText(QString::number(ImgGrid->ColCount()));
  LastIndex = ImgGrid->ColCount();
  // Set last, after the steps above have run their handlers, so the window shows as unchanged
  // whatever those did to the flag.
  Library.Saved = true;
}

void LibraryWindow::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the window open, for example when the user chose to save and then
  // cancelled the file dialog.
  if (FormClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}

bool LibraryWindow::FormClose() {
  if (!Library.Saved &&
      Dialogs().AskYesNo(QStringLiteral("Confirm"), QStringLiteral("변경된 내용을 저장하시겠습니까?"))) {
    // A save that was cancelled or failed keeps the window open with its images.
    if (!BtnSaveClick()) return false;
  }
  // The slot number is read back from Label1's text, which ShowSlotNumber set from the main
  // window.
  main_.CloseSlot(Label1->text().toInt());
  // The images are freed and the flag reset so that the next show of this window starts empty and
  // unchanged.
  Library.ClearImages();
  Library.Saved = true;
  UpdateGridSize();
  return true;
}

bool LibraryWindow::eventFilter(QObject* watched, QEvent* event) {
  // The resize is only observed: it falls through to the base filter, so the grid still handles
  // it.
  if (watched == ImgGrid && event->type() == QEvent::Resize) FormResize();
  if (watched == Label1 && event->type() == QEvent::MouseButtonDblClick) {
    Label1DblClick();
    // Returning true consumes the double-click, so Label1 does nothing more with it.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void LibraryWindow::ShowSlotNumber() { Label1->setText(QString::number(main_.SlotOf(this))); }

void LibraryWindow::Label1DblClick() { main_.MoveSlotUp(this); }

bool LibraryWindow::BtnSaveClick() {
  FileRequest request;
  // The dialog offers the last chosen name, which is kept even when the save then fails, so a
  // retry starts from it.
  request.InitialName = lastSaveName_;
  request.Filter = kLibraryFilter;
  request.DefaultSuffix = QStringLiteral("ZIL");
  const QString path = Dialogs().SaveFileName(request);
  if (path.isEmpty()) return false;
  lastSaveName_ = path;
  try {
    // Only LibraryFileError becomes a message here; any other exception leaves the method with
    // Saved unchanged.
    SaveLibrary(FileSystemPath(path), Library);
  } catch (const LibraryFileError& error) {
    ShowErrorBox(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(error.Reason().c_str())));
    return false;
  }
  Library.Saved = true;
  return true;
}

// The reader gets this window as its ProgressHooks, so the gauge shows while the file is read.
bool LibraryWindow::LoadLibrary(const QString& path, QString& reason) {
  std::string why;
  loading_ = true;
  // The guard object clears loading_ on every way out, including an exception other than
  // LibraryFileError, so drops are not refused from then on.
  struct EndLoading {
    bool& loading;
    ~EndLoading() { loading = false; }
  } endLoading{loading_};
  bool loaded = true;
  try {
    zil::LoadLibrary(FileSystemPath(path), Library, this);
  } catch (const LibraryFileError& error) {
    loaded = false;
    why = error.Reason();
  }
  // The grid is laid out and repainted whether or not the read succeeded.
  UpdateGridSize();
  RepaintGrid();
  if (!loaded) reason = QString::fromUtf8(why.c_str());
  return loaded;
}

void LibraryWindow::BtnAddBmpClick() {
  FileRequest request;
  request.InitialName = QStringLiteral("*.bmp");
  request.Multiple = true;
  const QStringList files = Dialogs().OpenFileNames(request);
  if (!files.isEmpty()) ImportFiles(files);
  Library.Saved = false;
}

void LibraryWindow::ImportFiles(const QStringList& files) {
  // Whether the run ends normally or at a failing file, the images imported so far
  // stay, the gauge goes and the grid shows them.
  auto finish = [this] {
    ProgressEnd();
    UpdateGridSize();
    RepaintGrid();
    Library.Saved = false;
  };
  // The gauge runs from 0 to the file count minus one: three files give 0..2, with one step per
  // file, whether read or skipped.
  ProgressBegin(0, static_cast<int>(files.size()) - 1);
  for (const QString& path : files) {
    try {
      ImportBitmapFile(Library, FileSystemPath(path), SpinTransparent->Value());
    } catch (const MissingFileError&) {
      // A chosen file that has gone since is skipped without a message.
    } catch (const std::exception& error) {
      // finish must run before throwing, because the exception skips the call after the loop.
      finish();
      // The error names the failing file and goes to the caller, such as a Guarded slot or
      // RunGuarded in dropEvent.
      throw NamedFailure(path, error);
    }
    ProgressStep(1);
  }
  finish();
}

void LibraryWindow::BtnExportClick() {
  if (Library.Count() == 0) {
    Dialogs().ShowMessage(QStringLiteral("The library has no images to export."));
    return;
  }
  const std::optional<ExportChoice> choice = Dialogs().ChooseExportFolder();
  // A cancelled dialog gives no choice; an empty folder name also ends the command.
  if (!choice || choice->Folder.isEmpty()) return;
  auto [first, last] = SelectedRange();
  // An empty selection (first > last) exports every image: with 5 images, 0..4.
  if (first > last) {
    first = 0;
    last = Library.Count() - 1;
  }
  // Every file is staged first and moved into the folder only when all were written,
  // so a failure leaves the folder as it was.
  ProgressBegin(0, last - first);
  try {
    ExportFolder folder(FileSystemPath(choice->Folder));
    for (int index = first; index <= last; ++index) {
      folder.WriteImage(index, Library.At(index), Library.Palette, choice->Format);
      ProgressStep(1);
    }
    folder.Commit();
  } catch (const std::exception& error) {
    ProgressEnd();
    throw NamedFailure(choice->Folder, error);
  }
  ProgressEnd();
}

void LibraryWindow::dragEnterEvent(QDragEnterEvent* event) {
  // The drag is accepted only when no load is running, the window is visible and DroppedFiles
  // finds at least one file.
  if (!loading_ && isVisible() && !DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void LibraryWindow::dropEvent(QDropEvent* event) {
  const QStringList files = DroppedFiles(event->mimeData());
  // Checked again at the drop, because a load may have begun after the drag entered.
  if (loading_ || files.isEmpty()) return;
  event->acceptProposedAction();
  // ImportFiles runs through RunGuarded because an exception must not escape a Qt event handler.
  RunGuarded([&] { ImportFiles(files); });
}

void LibraryWindow::BtnLoadPaletteClick() {
  FileRequest request;
  request.InitialName = QStringLiteral("*.pal");
  request.Multiple = true;
  const QStringList files = Dialogs().OpenFileNames(request);
  if (files.isEmpty()) return;
  // The dialog allows several files, but only the first chosen one is read.
  const QString& path = files.first();
  try {
    LoadPaletteText(FileSystemPath(path), Library.Palette);
  } catch (const zil::Error&) {
    Dialogs().ShowMessage(QString::fromStdString(PaletteUnreadableMessage(path.toStdString())));
  }
}

void LibraryWindow::ProgressBegin(int min, int max) {
  // A fixed height is both the minimum and the maximum, so maximumHeight() is the current height.
  // It grows by the gauge height (60 to 89) and ProgressEnd takes the same amount back, so each
  // Begin needs exactly one End.
  pnlStatus->setFixedHeight(pnlStatus->maximumHeight() + kGaugeHeight);
  ggProgress->SetRange(min, max);
  ggProgress->SetProgress(0);
  ggProgress->show();
}

// Adds delta to the gauge's current value, so the steps add up from the 0 set by ProgressBegin.
void LibraryWindow::ProgressStep(int delta) { ggProgress->SetProgress(ggProgress->Progress() + delta); }

void LibraryWindow::ProgressEnd() {
  pnlStatus->setFixedHeight(pnlStatus->maximumHeight() - kGaugeHeight);
  ggProgress->hide();
}

// Lets paint events run during a long load; input waits until the load is over, so no
// command can change the document under the reader.
void LibraryWindow::ProcessPendingEvents() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace zil::ui
