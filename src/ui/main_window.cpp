// The main window: its controls, the slots of the image list windows, New, Open (also
// of dropped files and of the command line's) and the close question.
#include "ui/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "ui/display/frame_timer.h"
#include "ui/display/preview_widget.h"
#include "ui/dropped_files.h"
#include "ui/error_guard.h"
#include "ui/library_window.h"
#include "ui/preview_inputs.h"
#include "ui/spin_field.h"
#include "ui/ui_font.h"
#include "ui/user_dialogs.h"

namespace zil::ui {

namespace {

// The client area of the designed 292 x 299 window: two top panels of 41 and 40, the
// preview (192 x 191) and the frame panel (92 wide) beside it.
constexpr int kClientWidth = 284;
constexpr int kClientHeight = 272;
constexpr int kTopPanelsHeight = 81;
constexpr int kFramePanelWidth = 92;

QFrame* MakePanel(QWidget* parent, const char* name, const QRect& place) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setGeometry(place);
  return panel;
}

template <typename Widget>
Widget* Place(Widget* widget, const char* name, const QRect& place) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(place);
  return widget;
}

QLabel* PlaceLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->adjustSize();
  label->move(x, y);
  return label;
}

SpinField* MakeSpin(QWidget* parent, const char* name, const QRect& place, int min, int max, int value) {
  auto* spin = Place(new SpinField(parent), name, place);
  spin->SetRange(min, max);
  spin->SetValue(value);
  return spin;
}

QPushButton* MakeFlatButton(QWidget* parent, const char* name, const QString& text, const QRect& place) {
  auto* button = Place(new QPushButton(text, parent), name, place);
  button->setFlat(true);
  return button;
}

QString NoFreeWindowMessage(const QStringList& paths) {
  if (paths.size() == 1) return QStringLiteral("All eight windows are in use: %1 was not opened").arg(paths.first());
  return QStringLiteral("All eight windows are in use: %1 were not opened").arg(paths.join(QStringLiteral(", ")));
}

}  // namespace

MainWindow::MainWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("FrmImgEdit"));
  setWindowTitle(kAppTitle);
  setFont(UiFont());
  setFixedSize(kClientWidth, kClientHeight);
  setAcceptDrops(true);
  BuildTopPanel();
  BuildOffsetPanel();
  BuildFramePanel();
  CreatePreview();

  // FormCreate: the slot windows read the Frame Count box, which exists by now.
  CreateSlotWindows();
  Animating = false;
  BackColor = 0x00FF0000;
  Zoom = 1;
  BaseWidth = width();
  BaseHeight = height();
  BaseDrawWidth = DXDraw->width();
  BaseDrawHeight = DXDraw->height();
  PreviewDib = std::make_unique<Dib>();

  // Key preview: this window sees the nudge keys before its focused control.
  qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
  // The preview's handlers refer to this window: they run their last before it goes.
  DXDraw->Finalize();
  DirectTimer->OnTimer = nullptr;
  DirectTimer->SetEnabled(false);
  qApp->removeEventFilter(this);
  for (auto& window : windows_) window.reset();
}

void MainWindow::BuildTopPanel() {
  Panel2 = MakePanel(this, "Panel2", QRect(0, 0, kClientWidth, 41));
  BtnNew = MakeFlatButton(Panel2, "BtnNew", QStringLiteral("&New"), QRect(4, 0, 41, 41));
  BtnOpen = MakeFlatButton(Panel2, "BtnOpen", QStringLiteral("&Open"), QRect(45, 0, 41, 41));
  BtnExit = MakeFlatButton(Panel2, "BtnExit", QStringLiteral("Exit"), QRect(86, 0, 41, 41));
  CkHideGrid = Place(new QCheckBox(QStringLiteral("&Hide Grid"), Panel2), "CkHideGrid", QRect(134, 6, 77, 31));
  LblColor = Place(new QLabel(QStringLiteral("Color"), Panel2), "LblColor", QRect(215, 3, 41, 35));
  LblColor->setAlignment(Qt::AlignCenter);
  LblColor->setAutoFillBackground(true);
  QPalette colors = LblColor->palette();
  colors.setColor(QPalette::Window, QColor(0, 0, 255));
  LblColor->setPalette(colors);
  connect(BtnNew, &QPushButton::clicked, this, Guarded([this] { BtnNewClick(); }));
  connect(BtnOpen, &QPushButton::clicked, this, Guarded([this] { BtnOpenClick(); }));
  connect(BtnExit, &QPushButton::clicked, this, Guarded([this] { BtnExitClick(); }));
}

void MainWindow::BuildOffsetPanel() {
  Panel3 = MakePanel(this, "Panel3", QRect(0, 41, kClientWidth, 40));
  PlaceLabel(Panel3, "Label1", QStringLiteral("PX"), 6, 13);
  SpinPX = MakeSpin(Panel3, "SpinPX", QRect(21, 9, 48, 21), 0, 0, 0);
  PlaceLabel(Panel3, "Label2", QStringLiteral("PY"), 72, 13);
  SpinPY = MakeSpin(Panel3, "SpinPY", QRect(86, 9, 48, 21), 0, 0, 0);
  PlaceLabel(Panel3, "Label3", QStringLiteral("Edit"), 146, 13);
  SpinFIndex = MakeSpin(Panel3, "SpinFIndex", QRect(173, 9, 35, 21), -1, kSlotCount - 1, -1);
  SpinFIndex->SetMaxChars(1);
  PlaceLabel(Panel3, "Label6", QStringLiteral("Zoom"), 213, 13);
  SpinZoom = MakeSpin(Panel3, "SpinZoom", QRect(241, 8, 35, 21), 1, 3, 1);
  SpinZoom->SetMaxChars(1);
  connect(SpinPX, &SpinField::Changed, this, Guarded([this] { SpinPXChange(); }));
  connect(SpinPY, &SpinField::Changed, this, Guarded([this] { SpinPYChange(); }));
  connect(SpinFIndex, &SpinField::Changed, this, Guarded([this] { SpinFIndexChange(); }));
  connect(SpinZoom, &SpinField::Changed, this, Guarded([this] { SpinZoomChange(); }));
}

void MainWindow::BuildFramePanel() {
  Panel4 = MakePanel(this, "Panel4", QRect(192, 81, 92, 191));
  BtnPrev = MakeFlatButton(Panel4, "BtnPrev", QStringLiteral("Prev(&z)"), QRect(13, 8, 60, 25));
  BtnNext = MakeFlatButton(Panel4, "BtnNext", QStringLiteral("Next(&x)"), QRect(13, 34, 60, 23));
  PlaceLabel(Panel4, "Label4", QStringLiteral("Frame Count"), 13, 63);
  EdtFrmCount = Place(new QLineEdit(QStringLiteral("8"), Panel4), "EdtFrmCount", QRect(13, 79, 36, 20));
  ChbFrame = Place(new QCheckBox(Panel4), "ChbFrame", QRect(56, 80, 25, 17));
  ChbFrame->setChecked(true);
  PlaceLabel(Panel4, "Label5", QStringLiteral("Velocity"), 13, 119);
  SpinV = MakeSpin(Panel4, "SpinV", QRect(13, 135, 60, 21), 0, 10, 5);
  BtnAniStart = Place(new QPushButton(QStringLiteral("&Start"), Panel4), "BtnAniStart", QRect(13, 161, 60, 25));
  connect(BtnPrev, &QPushButton::clicked, this, Guarded([this] { BtnPrevClick(); }));
  connect(BtnNext, &QPushButton::clicked, this, Guarded([this] { BtnNextClick(); }));
  connect(BtnAniStart, &QPushButton::clicked, this, Guarded([this] { BtnAniStartClick(); }));
}

// The preview fills what the panels leave; its back buffer is made when the window is
// first shown and follows its size. The frame timer ticks no faster than the screen
// refreshes.
void MainWindow::CreatePreview() {
  DXDraw = Place(new PreviewWidget(this), "DXDraw", QRect(0, kTopPanelsHeight, 192, 191));
  DXDraw->OnInitialize = [this] { DXDrawInitialize(); };
  DXDraw->OnFinalize = [this] { DXDrawFinalize(); };
  DirectTimer = new FrameTimer(this);  // active only, enabled, interval 0
  DirectTimer->setObjectName(QStringLiteral("DirectTimer"));
  DirectTimer->SetDisplay(DXDraw);
  DirectTimer->OnTimer = [this](int lagCount) { DirectTimerTimer(lagCount); };
  lastFrame_ = std::make_unique<PreviewInputs>();
  // The colour label answers double clicks (seen through the event filter).
  LblColor->installEventFilter(this);
}

// The top panels span the window, the frame panel keeps its width on the right and the
// preview takes the rest.
void MainWindow::LayOutForSize(int w, int h) {
  Panel2->setGeometry(0, 0, w, 41);
  Panel3->setGeometry(0, 41, w, 40);
  Panel4->setGeometry(std::max(w - kFramePanelWidth, 0), kTopPanelsHeight, kFramePanelWidth,
                      std::max(h - kTopPanelsHeight, 0));
  DXDraw->setGeometry(0, kTopPanelsHeight, std::max(w - kFramePanelWidth, 0), std::max(h - kTopPanelsHeight, 0));
}

void MainWindow::CreateSlotWindows() {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    windows_[slot] = std::make_unique<LibraryWindow>(*this);
    ListSlots[slot] = windows_[slot].get();
    ListSlots[slot]->hide();
  }
}

int MainWindow::SlotOf(const LibraryWindow* window) const {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (ListSlots[slot] == window) return slot;
  }
  return 0;
}

LibraryWindow* MainWindow::FindFreeWindow() const {
  for (LibraryWindow* window : ListSlots) {
    if (!window->isVisible()) return window;
  }
  return nullptr;
}

LibraryWindow* MainWindow::OpenWindowAt(int slot) const {
  if (slot < 0 || slot >= kSlotCount || !ListSlots[slot]->isVisible()) return nullptr;
  return ListSlots[slot];
}

void MainWindow::ClearCopyBuffer() { CopyBuffer.clear(); }

// Swaps a window with the one in the slot before it. The selector keeps its slot
// number, so the offsets shown follow whichever window is now in that slot.
void MainWindow::MoveSlotUp(LibraryWindow* window) {
  int slot = -1;
  for (int i = 0; i < kSlotCount; ++i) {
    if (ListSlots[i] == window) slot = i;
  }
  if (slot <= 0) return;
  std::swap(ListSlots[slot - 1], ListSlots[slot]);
  for (int i : {slot - 1, slot}) {
    ListSlots[i]->ShowSlotNumber();
    ListSlots[i]->ImgGridClick();
  }
}

// Keeps the open windows packed when the window of `slot` closes: the windows above
// move down one slot each and the closing one takes the slot after the last open one.
void MainWindow::CloseSlot(int slot) {
  if (slot < 0 || slot >= kSlotCount) return;
  LibraryWindow* closing = ListSlots[slot];
  int lastMoved = -1;
  for (int i = slot + 1; i < kSlotCount; ++i) {
    if (!ListSlots[i]->isVisible()) continue;
    ListSlots[i - 1] = ListSlots[i];
    ListSlots[i - 1]->ShowSlotNumber();
    ListSlots[i - 1]->ImgGridClick();
    lastMoved = i;
  }
  if (SpinFIndex->Value() == slot && lastMoved == -1) {
    SpinFIndex->SetValue(slot - 1);
  } else if (lastMoved != -1) {
    ListSlots[lastMoved] = closing;
  }
}

void MainWindow::BtnNewClick() {
  if (LibraryWindow* window = FindFreeWindow()) {
    window->Library.ClearImages();
    window->setWindowTitle(QStringLiteral("New"));
    window->show();
  }
  if (SpinFIndex->Value() == -1) SpinFIndex->SetValue(0);
}

void MainWindow::BtnOpenClick() {
  FileRequest request;
  request.Filter = QStringLiteral("ZIL (Zorvek Image Library)|*.ZIL|All Files|*.*");
  request.DefaultSuffix = QStringLiteral("ZIL");
  const QStringList chosen = Dialogs().OpenFileNames(request);
  // With every slot taken the command quietly does nothing but the selector rule.
  if (!chosen.isEmpty() && FindFreeWindow() != nullptr) {
    OpenLibrary(chosen.first());
    return;
  }
  if (SpinFIndex->Value() == -1) SpinFIndex->SetValue(0);
}

bool MainWindow::OpenLibrary(const QString& path) {
  LibraryWindow* window = FindFreeWindow();
  if (window == nullptr) {
    Dialogs().ShowMessage(NoFreeWindowMessage({path}));
    return false;
  }
  window->Library.ClearImages();
  window->setWindowTitle(path);
  window->show();
  QString reason;
  if (!window->LoadLibrary(path, reason)) {
    // A refused file gives the slot back instead of showing an empty library.
    window->hide();
    ShowErrorBox(QStringLiteral("%1: %2").arg(path, reason));
    return false;
  }
  if (SpinFIndex->Value() == -1) SpinFIndex->SetValue(0);
  return true;
}

void MainWindow::OpenLibraries(const QStringList& paths) {
  for (qsizetype i = 0; i < paths.size(); ++i) {
    if (FindFreeWindow() == nullptr) {
      Dialogs().ShowMessage(NoFreeWindowMessage(paths.mid(i)));
      return;
    }
    RunGuarded([&] { OpenLibrary(paths[i]); });
  }
}

// A library being read lets events run; a drop then waits (is refused) until it is in.
bool MainWindow::AnyLoading() const {
  return std::any_of(ListSlots.begin(), ListSlots.end(), [](const LibraryWindow* window) { return window->Loading(); });
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!AnyLoading() && !DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QStringList paths = DroppedFiles(event->mimeData());
  if (AnyLoading() || paths.isEmpty()) return;
  event->acceptProposedAction();
  OpenLibraries(paths);
}

void MainWindow::BtnExitClick() { close(); }

bool MainWindow::FormCloseQuery() {
  for (const LibraryWindow* window : ListSlots) {
    if (!window->Library.Saved) {
      return Dialogs().AskYesNo(
          kAppTitle,
          QStringLiteral("저장하지 않은 Image Library가 있습니다.닫으시겠습니까?\n\r(닫으실 경우 저장되지 않습니다.)"));
    }
  }
  return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  // The list windows go without their own close handling: nothing is saved or asked.
  for (LibraryWindow* window : ListSlots) window->hide();
  event->accept();
}

void MainWindow::SpinFIndexChange() {
  if (LibraryWindow* window = OpenWindowAt(SpinFIndex->Value())) window->ImgGridClick();
}

void MainWindow::StopAnimation() {
  Animating = false;
  BtnAniStart->setText(QStringLiteral("&Start"));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == LblColor && event->type() == QEvent::MouseButtonDblClick) {
    LblColorDblClick();
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == this) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (FormKeyDown(key->key(), key->modifiers())) return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace zil::ui
