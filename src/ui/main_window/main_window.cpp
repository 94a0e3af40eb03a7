// The main window: its controls, the slots of the image list windows, New, Open (also
// of dropped files and of the command line's) and the close question.
#include "ui/main_window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "ui/app/error_guard.h"
#include "ui/app/ui_font.h"
#include "ui/app/user_dialogs.h"
#include "ui/document/dropped_files.h"
#include "ui/document/jobs/library_file_jobs.h"
#include "ui/document/library_document.h"
#include "ui/library_window/library_window.h"
#include "ui/preview/frame_timer.h"
#include "ui/preview/onion_skin.h"
#include "ui/preview/preview_widget.h"
#include "ui/recovery/recovery_manager.h"
#include "ui/recovery/recovery_restore.h"
#include "ui/widgets/int_text.h"
#include "ui/widgets/spin_field.h"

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
  if (paths.size() == 1) return MainWindow::tr("All eight windows are in use: %1 was not opened").arg(paths.first());
  return MainWindow::tr("All eight windows are in use: %1 were not opened").arg(paths.join(QStringLiteral(", ")));
}

// The library file a typed name means: the name as typed, else with ".ZIL", else with
// ".zil", the first that exists (the name as typed when none does, for the error).
QString ExistingLibraryPath(const QString& typed) {
  if (QFileInfo::exists(typed)) return typed;
  for (const QString& suffix : {QStringLiteral(".ZIL"), QStringLiteral(".zil")}) {
    if (QFileInfo::exists(typed + suffix)) return typed + suffix;
  }
  return typed;
}

}  // namespace

MainWindow::MainWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("FrmImgEdit"));
  setWindowTitle(AppTitle());
  setFont(UiFont());
  setFixedSize(kClientWidth, kClientHeight);
  setAcceptDrops(true);
  buildTopPanel();
  buildOffsetPanel();
  buildFramePanel();
  buildActions();
  createPreview();
  buildPreviewMenu();
  // The slot windows start with the frame count, which exists by now.
  createSlotWindows();
  watchForRecovery();
  baseSize_ = size();
  baseDrawSize_ = preview_->size();
  previewDib_ = std::make_unique<Dib>();

  // Key preview: this window sees the nudge keys before its focused control.
  qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
  // The preview's handlers refer to this window: they run their last before it goes.
  preview_->finalize();
  frameTimer_->onTick = nullptr;
  frameTimer_->setEnabled(false);
  qApp->removeEventFilter(this);
  // The manager removes the recovery files of the documents before they go.
  recovery_.reset();
  for (auto& window : windows_) window.reset();
}

void MainWindow::buildTopPanel() {
  topPanel_ = MakePanel(this, "Panel2", QRect(0, 0, kClientWidth, 41));
  auto* newButton = MakeFlatButton(topPanel_, "BtnNew", tr("&New"), QRect(4, 0, 41, 41));
  auto* openButton = MakeFlatButton(topPanel_, "BtnOpen", tr("&Open"), QRect(45, 0, 41, 41));
  auto* exitButton = MakeFlatButton(topPanel_, "BtnExit", tr("Exit"), QRect(86, 0, 41, 41));
  hideGridBox_ = Place(new QCheckBox(tr("&Hide Grid"), topPanel_), "CkHideGrid", QRect(134, 6, 77, 31));
  colorLabel_ = Place(new QLabel(tr("Color"), topPanel_), "LblColor", QRect(215, 3, 41, 35));
  colorLabel_->setAlignment(Qt::AlignCenter);
  colorLabel_->setAutoFillBackground(true);
  QPalette colors = colorLabel_->palette();
  colors.setColor(QPalette::Window, QColor(0, 0, 255));
  colorLabel_->setPalette(colors);
  connect(newButton, &QPushButton::clicked, this, Guarded([this] { newLibrary(); }));
  connect(openButton, &QPushButton::clicked, this, Guarded([this] { chooseLibrary(); }));
  connect(exitButton, &QPushButton::clicked, this, Guarded([this] { close(); }));
  connect(hideGridBox_, &QCheckBox::toggled, this, [this] { requestPreviewFrame(); });
}

void MainWindow::buildOffsetPanel() {
  offsetPanel_ = MakePanel(this, "Panel3", QRect(0, 41, kClientWidth, 40));
  PlaceLabel(offsetPanel_, "Label1", tr("PX"), 6, 13);
  pxField_ = MakeSpin(offsetPanel_, "SpinPX", QRect(21, 9, 48, 21), 0, 0, 0);
  PlaceLabel(offsetPanel_, "Label2", tr("PY"), 72, 13);
  pyField_ = MakeSpin(offsetPanel_, "SpinPY", QRect(86, 9, 48, 21), 0, 0, 0);
  PlaceLabel(offsetPanel_, "Label3", tr("Edit"), 146, 13);
  editSlotField_ = MakeSpin(offsetPanel_, "SpinFIndex", QRect(173, 9, 35, 21), -1, kSlotCount - 1, -1);
  editSlotField_->SetMaxChars(1);
  PlaceLabel(offsetPanel_, "Label6", tr("Zoom"), 213, 13);
  zoomField_ = MakeSpin(offsetPanel_, "SpinZoom", QRect(241, 8, 35, 21), 1, 3, 1);
  zoomField_->SetMaxChars(1);
  connect(pxField_, &SpinField::Changed, this, Guarded([this] { storeOffset(pxField_); }));
  connect(pyField_, &SpinField::Changed, this, Guarded([this] { storeOffset(pyField_); }));
  connect(editSlotField_, &SpinField::Changed, this, Guarded([this] { showEditedSlot(); }));
  connect(zoomField_, &SpinField::Changed, this, Guarded([this] { applyZoom(); }));
}

void MainWindow::buildFramePanel() {
  framePanel_ = MakePanel(this, "Panel4", QRect(192, 81, 92, 191));
  auto* prevButton = MakeFlatButton(framePanel_, "BtnPrev", tr("Prev(&z)"), QRect(13, 8, 60, 25));
  auto* nextButton = MakeFlatButton(framePanel_, "BtnNext", tr("Next(&x)"), QRect(13, 34, 60, 23));
  PlaceLabel(framePanel_, "Label4", tr("Frame Count"), 13, 63);
  frameCountEdit_ = Place(new QLineEdit(QStringLiteral("8"), framePanel_), "EdtFrmCount", QRect(13, 79, 36, 20));
  rangeBox_ = Place(new QCheckBox(framePanel_), "ChbFrame", QRect(56, 80, 25, 17));
  rangeBox_->setChecked(true);
  PlaceLabel(framePanel_, "Label5", tr("Velocity"), 13, 119);
  velocityField_ = MakeSpin(framePanel_, "SpinV", QRect(13, 135, 60, 21), 0, 10, 5);
  animateButton_ = Place(new QPushButton(tr("&Start"), framePanel_), "BtnAniStart", QRect(13, 161, 60, 25));
  // Added in the room the designed controls leave: the onion skin between the frame
  // count and the velocity, ping-pong at the right of Start.
  onionBox_ = Place(new QCheckBox(tr("Onion"), framePanel_), "ChbOnion", QRect(11, 100, 50, 17));
  onionBox_->setToolTip(tr("Show the frames around the edited one"));
  onionDepthField_ = MakeSpin(framePanel_, "SpinOnion", QRect(61, 99, 27, 19), 1, kMaxOnionDepth, 1);
  onionDepthField_->SetMaxChars(1);
  onionDepthField_->setToolTip(tr("Frames shown before and after"));
  pingPongBox_ = Place(new QCheckBox(framePanel_), "ChbPingPong", QRect(74, 165, 17, 17));
  pingPongBox_->setToolTip(tr("Ping-pong: play forwards, then backwards"));
  connect(prevButton, &QPushButton::clicked, this, Guarded([this] { stepBack(); }));
  connect(nextButton, &QPushButton::clicked, this, Guarded([this] { stepForward(); }));
  connect(animateButton_, &QPushButton::clicked, this, Guarded([this] { toggleAnimation(); }));
  connect(frameCountEdit_, &QLineEdit::textChanged, this, [this] { tellFrameSettings(); });
  connect(rangeBox_, &QCheckBox::toggled, this, [this] { tellFrameSettings(); });
  // A velocity raised from 0 lets a held animation go on.
  connect(velocityField_, &SpinField::Changed, this, [this] {
    tellFrameSettings();
    requestPreviewFrame();
  });
  connect(onionBox_, &QCheckBox::toggled, this, [this] { requestPreviewFrame(); });
  connect(onionDepthField_, &SpinField::Changed, this, [this] { requestPreviewFrame(); });
}

// Shortcuts of this window only, like the list windows' own.
void MainWindow::buildActions() {
  auto action = [this](const char* name, QList<QKeySequence> keys, auto handler) {
    auto* a = new QAction(this);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcuts(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, Guarded(handler));
    addAction(a);
  };
  action("actUndo", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] { undoEditedSlot(); });
  action("actRedo", {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
         [this] { redoEditedSlot(); });
}

// The window's layout is designed and full, so the animation export has no button: the
// preview's context menu and Ctrl+G give it.
void MainWindow::buildPreviewMenu() {
  auto* a = new QAction(tr("Export animation as GIF…"), this);
  a->setObjectName(QStringLiteral("actExportAnimationGif"));
  a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  a->setShortcutContext(Qt::WindowShortcut);
  connect(a, &QAction::triggered, this, Guarded([this] { exportAnimationGif(); }));
  addAction(a);
  preview_->addAction(a);
  preview_->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// The preview fills what the panels leave; its back buffer is made when the window is
// first shown and follows its size. The frame timer ticks no faster than the screen
// refreshes, and only while there is a frame to draw.
void MainWindow::createPreview() {
  preview_ = Place(new PreviewWidget(this), "DXDraw", QRect(0, kTopPanelsHeight, 192, 191));
  preview_->onInitialize = [this] { initializePreview(); };
  preview_->onFinalize = [this] { finalizePreview(); };
  preview_->onResized = [this] { requestPreviewFrame(); };
  frameTimer_ = new FrameTimer(this);
  frameTimer_->setObjectName(QStringLiteral("DirectTimer"));
  frameTimer_->setDisplay(preview_);
  frameTimer_->onTick = [this] { drawPreviewFrame(); };
  // The colour label answers double clicks (seen through the event filter).
  colorLabel_->installEventFilter(this);
}

// The top panels span the window, the frame panel keeps its width on the right and the
// preview takes the rest.
void MainWindow::layOutForSize(int w, int h) {
  topPanel_->setGeometry(0, 0, w, 41);
  offsetPanel_->setGeometry(0, 41, w, 40);
  framePanel_->setGeometry(std::max(w - kFramePanelWidth, 0), kTopPanelsHeight, kFramePanelWidth,
                           std::max(h - kTopPanelsHeight, 0));
  preview_->setGeometry(0, kTopPanelsHeight, std::max(w - kFramePanelWidth, 0), std::max(h - kTopPanelsHeight, 0));
}

void MainWindow::createSlotWindows() {
  std::array<LibraryWindow*, kSlotCount> windows{};
  for (int slot = 0; slot < kSlotCount; ++slot) {
    windows_[slot] = std::make_unique<LibraryWindow>(clipboard_);
    windows[slot] = windows_[slot].get();
    connectSlotWindow(windows[slot]);
  }
  slots_ = std::make_unique<SlotModel<LibraryWindow>>(windows);
  renumberSlots();
  tellFrameSettings();
  const int frameCount = StrToInt(frameCountEdit_->text());
  for (LibraryWindow* window : windows) window->setFrameRange(FrameRange(0, 0, frameCount - 1));
}

void MainWindow::connectSlotWindow(LibraryWindow* window) {
  connect(window, &LibraryWindow::currentCellChosen, this, Guarded([this, window] { showCurrentOffsets(window); }));
  connect(window, &LibraryWindow::currentCellChanged, this, [this] { requestPreviewFrame(); });
  connect(window, &LibraryWindow::frameRangeStarted, this, [this] { stopAnimation(); });
  connect(window, &LibraryWindow::moveUpRequested, this, Guarded([this, window] { moveSlotUp(window); }));
  connect(window, &LibraryWindow::closed, this, Guarded([this, window] { closeSlot(window, false); }));
  connect(window, &LibraryWindow::loadFailed, this, Guarded([this, window] { closeSlot(window, true); }));
  connect(&window->jobs(), &LibraryFileJobs::finished, this, [this, window] {
    if (window != queuedLoad_) return;
    queuedLoad_ = nullptr;
    openNextQueued();
  });
  // Whatever changes the edited document, the fields show the image they now edit.
  connect(&window->document(), &LibraryDocument::changed, this, Guarded([this, window] {
    if (!storingOffsets_) showCurrentOffsets(window);
  }));
}

void MainWindow::watchForRecovery() {
  recovery_ = std::make_unique<RecoveryManager>();
  for (const auto& window : windows_) {
    recovery_->watch(&window->document(), [window = window.get()] { return window->caption(); });
  }
}

void MainWindow::offerRecovery() { OfferRecoveredWork(*recovery_, *this); }

LibraryDocument* MainWindow::openRecovered(RecoverySnapshot snapshot) {
  LibraryWindow* window = slots_->open();
  if (window == nullptr) return nullptr;
  window->showRecovered(QString::fromStdString(snapshot.Info.Caption),
                        QString::fromStdString(snapshot.Info.OriginalPath), std::move(snapshot.Library));
  requestPreviewFrame();
  selectEditedSlotAtLeastZero();
  return &window->document();
}

void MainWindow::tellFrameSettings() {
  for (const auto& window : windows_) {
    if (!window) continue;  // the frame panel is built before the windows
    window->setFrameCountText(frameCountEdit_->text());
    window->setRangeEnabled(rangeBox_->isChecked());
    window->setVelocity(velocityField_->Value());
  }
}

int MainWindow::slotOf(const LibraryWindow* window) const { return slots_->slotOf(window); }

LibraryWindow* MainWindow::firstFreeWindow() const { return slots_->firstFree(); }

LibraryWindow* MainWindow::openWindowAt(int slot) const { return slots_->openAt(slot); }

LibraryWindow* MainWindow::windowAt(int slot) const { return slots_->at(slot); }

void MainWindow::renumberSlots() {
  for (int slot = 0; slot < kSlotCount; ++slot) slots_->at(slot)->setSlotNumber(slot);
  requestPreviewFrame();
}

// Swaps a window with the one in the slot before it. The selector keeps its slot
// number, so the offsets shown follow whichever window is now in that slot.
void MainWindow::moveSlotUp(LibraryWindow* window) {
  const int slot = slotOf(window);
  if (!slots_->moveUp(slot)) return;
  renumberSlots();
  for (int i : {slot - 1, slot}) showCurrentOffsets(slots_->at(i));
}

// Keeps the open windows packed when a window closes: the windows above move down one
// slot each. When the edited slot was the last open one, the selector goes down with
// it, unless the window only gave its slot back after a failed Open.
void MainWindow::closeSlot(LibraryWindow* window, bool keepSelector) {
  const int slot = slotOf(window);
  const bool lastOpen = slot == slots_->openCount() - 1;
  if (!slots_->close(slot)) return;
  renumberSlots();
  for (int i = slot; i < slots_->openCount(); ++i) showCurrentOffsets(slots_->at(i));
  if (!keepSelector && lastOpen && editSlotField_->Value() == slot) editSlotField_->SetValue(slot - 1);
}

void MainWindow::selectEditedSlotAtLeastZero() {
  if (editSlotField_->Value() == -1) editSlotField_->SetValue(0);
}

void MainWindow::newLibrary() {
  if (LibraryWindow* window = slots_->open()) {
    window->showNew();
    requestPreviewFrame();
  }
  selectEditedSlotAtLeastZero();
}

void MainWindow::chooseLibrary() {
  FileRequest request;
  request.Filter =
      tr("ZIL (Zorvek Image Library)") + QStringLiteral("|*.ZIL|") + tr("All Files") + QStringLiteral("|*.*");
  request.AcceptTypedName = true;
  const QStringList chosen = Dialogs().OpenFileNames(request);
  // With every slot taken the command quietly does nothing but the selector rule.
  if (!chosen.isEmpty() && firstFreeWindow() != nullptr) openLibrary(ExistingLibraryPath(chosen.first()));
  selectEditedSlotAtLeastZero();
}

bool MainWindow::openLibrary(const QString& path) {
  LibraryWindow* window = slots_->open();
  if (window == nullptr) {
    Dialogs().ShowMessage(NoFreeWindowMessage({path}));
    return false;
  }
  window->showLoading(path);
  requestPreviewFrame();
  selectEditedSlotAtLeastZero();
  return true;
}

void MainWindow::openLibraries(const QStringList& paths) {
  openQueue_ += paths;
  if (queuedLoad_ == nullptr) openNextQueued();
}

void MainWindow::openNextQueued() {
  if (openQueue_.isEmpty()) return;
  if (firstFreeWindow() == nullptr) {
    Dialogs().ShowMessage(NoFreeWindowMessage(openQueue_));
    openQueue_.clear();
    return;
  }
  queuedLoad_ = firstFreeWindow();
  const QString path = openQueue_.takeFirst();
  RunGuarded([&] { openLibrary(path); });
}

bool MainWindow::isBusy() const {
  if (!openQueue_.isEmpty() || queuedLoad_ != nullptr) return true;
  return std::any_of(windows_.begin(), windows_.end(), [](const auto& window) { return window->document().isBusy(); });
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QStringList paths = DroppedFiles(event->mimeData());
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  openLibraries(paths);
}

bool MainWindow::mayClose() {
  for (const auto& window : windows_) {
    if (!window->document().isSaved()) {
      return Dialogs().AskYesNo(
          AppTitle(), tr("저장하지 않은 Image Library가 있습니다.닫으시겠습니까?\n\r(닫으실 경우 저장되지 않습니다.)"),
          DefaultButton::No);  // Yes discards every unsaved library
    }
  }
  return true;
}

// Loads still running are cancelled (their libraries were not shown yet); saves and
// imports are waited for, so no file is left half-written.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (!mayClose()) {
    event->ignore();
    return;
  }
  // Libraries still waiting to be opened are not opened any more: a cancelled load's end
  // would otherwise start the next one while the windows are waited for.
  openQueue_.clear();
  queuedLoad_ = nullptr;
  for (const auto& window : windows_) window->jobs().cancelLoad();
  for (const auto& window : windows_) window->jobs().waitUntilIdle();
  // The list windows go without their own close handling: nothing is saved or asked.
  for (const auto& window : windows_) window->hide();
  event->accept();
}

void MainWindow::showEditedSlot() {
  if (LibraryWindow* window = openWindowAt(editSlotField_->Value())) showCurrentOffsets(window);
  if (onionBox_->isChecked()) requestPreviewFrame();  // the onion skin follows the edited window
}

void MainWindow::stopAnimation() {
  animating_ = false;
  animateButton_->setText(tr("&Start"));
  if (onionBox_->isChecked()) requestPreviewFrame();  // the onion skin shows again
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == colorLabel_ && event->type() == QEvent::MouseButtonDblClick) {
    chooseBackColor();
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == this) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (nudgeByKey(key->key(), key->modifiers())) return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace zil::ui
