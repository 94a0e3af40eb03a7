// The main window: its controls and their wiring, the slots of the image list windows
// and the close question.
#include "ui/main_window/main_window.h"

#include <QAction>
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
#include <stdexcept>
#include <vector>

#include "ui/app/error_guard.h"
#include "ui/app/ui_font.h"
#include "ui/app/user_dialogs.h"
#include "ui/app/window_action.h"
#include "ui/document/dropped_files.h"
#include "ui/document/jobs/library_file_jobs.h"
#include "ui/document/library_document.h"
#include "ui/library_window/library_window.h"
#include "ui/main_window/designed_controls.h"
#include "ui/main_window/frame_panel.h"
#include "ui/main_window/frame_stepper.h"
#include "ui/main_window/layered_gif_export.h"
#include "ui/main_window/library_opener.h"
#include "ui/main_window/offset_editor.h"
#include "ui/main_window/offset_panel.h"
#include "ui/preview/frame_timer.h"
#include "ui/preview/preview_driver.h"
#include "ui/preview/preview_widget.h"
#include "ui/recovery/recovery_manager.h"
#include "ui/recovery/recovery_restore.h"
#include "ui/stage/stage_window.h"
#include "ui/widgets/int_text.h"
#include "ui/widgets/spin_field.h"
#include "ui/widgets/window_shortcuts.h"

namespace zil::ui {

namespace {

// The client area of the designed 292 x 299 window: two top panels of 41 and 40, the
// preview (192 x 191) and the frame panel (92 wide) beside it.
constexpr int kClientWidth = 284;
constexpr int kClientHeight = 272;
constexpr int kTopPanelsHeight = 81;
constexpr int kFramePanelWidth = 92;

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
  baseDrawSize_ = previewWidget_->size();

  // Key preview: this window sees the nudge keys before its focused control.
  qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
  // The stage draws what the preview and the slots show: it goes first.
  stage_.reset();
  // The preview's handlers refer to the driver: they run their last before it goes.
  preview_.reset();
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
}

void MainWindow::buildOffsetPanel() {
  offsetPanel_ = new OffsetPanel(this, kClientWidth);
  // The PX, PY and Edit fields are the offset editor's.
  connect(offsetPanel_->zoomField, &SpinField::Changed, this, Guarded([this] { applyZoom(); }));
}

void MainWindow::buildFramePanel() {
  framePanel_ = new FramePanel(this);
  connect(framePanel_->prevButton, &QPushButton::clicked, this, Guarded([this] { stepBack(); }));
  connect(framePanel_->nextButton, &QPushButton::clicked, this, Guarded([this] { stepForward(); }));
  connect(framePanel_->animateButton, &QPushButton::clicked, this, Guarded([this] { toggleAnimation(); }));
  connect(framePanel_->frameCountEdit, &QLineEdit::textChanged, this, [this] { tellFrameSettings(); });
  connect(framePanel_->rangeBox, &QCheckBox::toggled, this, [this] { tellFrameSettings(); });
}

// Shortcuts of this window only, like the list windows' own.
void MainWindow::buildActions() {
  AddWindowAction(this, "actUndo", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] { offsets_->undo(); });
  AddWindowAction(this, "actRedo", {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                  [this] { offsets_->redo(); });
}

// The window's layout is designed and full, so the animation export and the stage have
// no buttons: the preview's context menu and Ctrl+G and Ctrl+T give them.
void MainWindow::buildPreviewMenu() {
  auto action = [this](const QString& text, const char* name, QKeyCombination key, auto handler) {
    previewWidget_->addAction(AddWindowAction(this, name, {QKeySequence(key)}, handler, text));
  };
  action(tr("Export animation as GIF…"), "actExportAnimationGif", Qt::CTRL | Qt::Key_G,
         [this] { exportAnimationGif(); });
  action(tr("Stage"), "actStage", Qt::CTRL | Qt::Key_T, [this] { openStage(); });
  previewWidget_->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// The preview fills what the panels leave; its driver is made with the other units.
void MainWindow::createPreview() {
  previewWidget_ = Place(new PreviewWidget(this), "DXDraw", QRect(0, kTopPanelsHeight, 192, 191));
  frameTimer_ = new FrameTimer(this);
  frameTimer_->setObjectName(QStringLiteral("DirectTimer"));
  // The colour label answers double clicks (seen through the event filter).
  colorLabel_->installEventFilter(this);
}

// The units act on the slots' windows through the slot model; the window's controls
// and the list windows' signals drive them.
void MainWindow::createUnits() {
  opener_ = std::make_unique<LibraryOpener>(*slots_);
  stepper_ = std::make_unique<FrameStepper>(*slots_);
  offsets_ = std::make_unique<OffsetEditor>(
      offsetPanel_->pxField, offsetPanel_->pyField, offsetPanel_->editSlotField, [this](int slot) {
        LibraryWindow* window = openWindowAt(slot);
        if (window == nullptr) return OffsetEditor::EditedImage{};
        return OffsetEditor::EditedImage{&window->document(), window->currentIndex()};
      });
  preview_ = std::make_unique<PreviewDriver>(previewWidget_, frameTimer_, kSlotCount, [this](int slot) {
    const LibraryWindow* window = openWindowAt(slot);
    if (window == nullptr) return PreviewDriver::SlotView{};
    return PreviewDriver::SlotView{&window->document(), window->currentIndex()};
  });
  preview_->setVelocity(framePanel_->velocityField->Value());
  preview_->onStep = [this] { stepForward(); };
  connect(opener_.get(), &LibraryOpener::libraryShown, this, [this] { preview_->requestFrame(); });
  connect(opener_.get(), &LibraryOpener::commandEnded, this, [this] { offsets_->selectAtLeastSlotZero(); });
  // The onion skin follows the edited window.
  connect(offsets_.get(), &OffsetEditor::editedSlotChanged, this, [this] {
    if (framePanel_->onionBox->isChecked()) tellOnionSkin();
    if (stage_) stage_->refresh();  // the edited image's box and numbers
  });
  connect(hideGridBox_, &QCheckBox::toggled, this, [this](bool hide) { preview_->setHideGrid(hide); });
  // A velocity raised from 0 lets a held animation go on.
  connect(framePanel_->velocityField, &SpinField::Changed, this, [this] {
    tellFrameSettings();
    preview_->setVelocity(framePanel_->velocityField->Value());
  });
  connect(framePanel_->onionBox, &QCheckBox::toggled, this, [this] { tellOnionSkin(); });
  connect(framePanel_->onionDepthField, &SpinField::Changed, this, [this] { tellOnionSkin(); });
}

void MainWindow::tellOnionSkin() {
  preview_->setOnionSkin(framePanel_->onionBox->isChecked(), offsetPanel_->editSlotField->Value(),
                         framePanel_->onionDepthField->Value());
}

// The top panels span the window, the frame panel keeps its width on the right and the
// preview takes the rest.
void MainWindow::layOutForSize(int w, int h) {
  topPanel_->setGeometry(0, 0, w, 41);
  offsetPanel_->setGeometry(0, 41, w, 40);
  framePanel_->setGeometry(std::max(w - kFramePanelWidth, 0), kTopPanelsHeight, kFramePanelWidth,
                           std::max(h - kTopPanelsHeight, 0));
  previewWidget_->setGeometry(0, kTopPanelsHeight, std::max(w - kFramePanelWidth, 0),
                              std::max(h - kTopPanelsHeight, 0));
}

// The windows are made with the units that act on them, then connected to them.
void MainWindow::createSlotWindows() {
  std::array<LibraryWindow*, kSlotCount> windows{};
  for (int slot = 0; slot < kSlotCount; ++slot) {
    windows_[slot] = std::make_unique<LibraryWindow>(clipboard_);
    windows[slot] = windows_[slot].get();
  }
  slots_ = std::make_unique<SlotModel<LibraryWindow>>(windows);
  createUnits();
  for (LibraryWindow* window : windows) connectSlotWindow(window);
  renumberSlots();
  tellFrameSettings();
  const int frameCount = StrToInt(framePanel_->frameCountEdit->text());
  for (LibraryWindow* window : windows) window->setFrameRange(FrameRange(0, 0, frameCount - 1));
}

void MainWindow::connectSlotWindow(LibraryWindow* window) {
  connect(window, &LibraryWindow::currentCellChanged, this, [this] { preview_->requestFrame(); });
  connect(window, &LibraryWindow::frameRangeStarted, this, [this] { stopAnimation(); });
  connect(window, &LibraryWindow::moveUpRequested, this, Guarded([this, window] { moveSlotUp(window); }));
  connect(window, &LibraryWindow::stageRequested, this, Guarded([this] { openStage(); }));
  connect(window, &LibraryWindow::closed, this, Guarded([this, window] { closeSlot(window); }));
  connect(window, &LibraryWindow::currentCellChosen, this,
          Guarded([this, window] { offsets_->showSlot(slotOf(window)); }));
  // Whatever changes the edited document, the fields show the image they now edit.
  connect(&window->document(), &LibraryDocument::changed, this,
          Guarded([this, window] { offsets_->followChange(slotOf(window)); }));
}

void MainWindow::watchForRecovery() {
  recovery_ = std::make_unique<RecoveryManager>();
  for (const auto& window : windows_) {
    recovery_->watch(&window->document(), [window = window.get()] { return window->caption(); });
  }
}

void MainWindow::offerRecovery() { OfferRecoveredWork(*recovery_, *opener_); }

void MainWindow::tellFrameSettings() {
  for (const auto& window : windows_) {
    if (!window) continue;  // the frame panel is built before the windows
    window->setFrameCountText(framePanel_->frameCountEdit->text());
    window->setRangeEnabled(framePanel_->rangeBox->isChecked());
    window->setVelocity(framePanel_->velocityField->Value());
  }
}

int MainWindow::slotOf(const LibraryWindow* window) const { return slots_->slotOf(window); }

LibraryWindow* MainWindow::firstFreeWindow() const { return slots_->firstFree(); }

LibraryWindow* MainWindow::openWindowAt(int slot) const { return slots_->openAt(slot); }

LibraryWindow* MainWindow::windowAt(int slot) const { return slots_->at(slot); }

void MainWindow::renumberSlots() {
  for (int slot = 0; slot < kSlotCount; ++slot) slots_->at(slot)->setSlotNumber(slot);
  preview_->requestFrame();
}

// Swaps a window with the one in the slot before it. The selector keeps its slot
// number, so the offsets shown follow whichever window is now in that slot.
void MainWindow::moveSlotUp(LibraryWindow* window) {
  const int slot = slotOf(window);
  if (!slots_->moveUp(slot)) return;
  renumberSlots();
  for (int i : {slot - 1, slot}) offsets_->showSlot(i);
}

// Keeps the open windows packed when a window closes: the windows above move down one
// slot each. When the edited slot was the last open one, the selector goes down with it.
void MainWindow::closeSlot(LibraryWindow* window) {
  const int slot = slotOf(window);
  const bool lastOpen = slot == slots_->openCount() - 1;
  if (!slots_->close(slot)) return;
  renumberSlots();
  for (int i = slot; i < slots_->openCount(); ++i) offsets_->showSlot(i);
  if (lastOpen && offsets_->editedSlot() == slot) offsets_->setEditedSlot(slot - 1);
}

void MainWindow::newLibrary() { opener_->newLibrary(); }

void MainWindow::chooseLibrary() { opener_->chooseLibrary(); }

bool MainWindow::openLibrary(const QString& path) { return opener_->openLibrary(path); }

void MainWindow::openLibraries(const QStringList& paths) { opener_->openLibraries(paths); }

bool MainWindow::isBusy() const { return opener_->isBusy(); }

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
  opener_->dropQueue();
  for (const auto& window : windows_) window->jobs().cancelLoad();
  for (const auto& window : windows_) window->jobs().waitUntilIdle();
  // The list windows go without their own close handling: nothing is saved or asked.
  for (const auto& window : windows_) window->hide();
  if (stage_) stage_->close();
  event->accept();
}

// Every open window steps within its own frame range.
void MainWindow::stepBack() {
  if (!framePanel_->frameCountEdit->text().isEmpty()) stepper_->stepBack(framePanel_->pingPongBox->isChecked());
}

void MainWindow::stepForward() {
  if (!framePanel_->frameCountEdit->text().isEmpty()) stepper_->stepForward(framePanel_->pingPongBox->isChecked());
}

bool MainWindow::isAnimating() const { return preview_->isAnimating(); }

void MainWindow::toggleAnimation() {
  bool anyOpen = false;
  for (int slot = 0; slot < kSlotCount; ++slot) anyOpen = anyOpen || openWindowAt(slot) != nullptr;
  if (!anyOpen) throw std::runtime_error(tr("현재 열린 창이 없습니다.").toStdString());
  if (!isAnimating() && framePanel_->frameCountEdit->text().isEmpty())
    throw std::runtime_error(tr("Frame Count를 입력하시요").toStdString());
  preview_->setAnimating(!isAnimating());
  if (isAnimating()) {
    framePanel_->animateButton->setText(tr("&Stop"));
    // Only checked here: the list windows read the count when a grid cell is pressed.
    StrToInt(framePanel_->frameCountEdit->text());
    preview_->wake();
  } else {
    framePanel_->animateButton->setText(tr("&Start"));
  }
}

void MainWindow::stopAnimation() {
  preview_->setAnimating(false);
  framePanel_->animateButton->setText(tr("&Start"));
}

void MainWindow::exportAnimationGif() {
  LayeredGifExport::ofShownWindows(*slots_, framePanel_->pingPongBox->isChecked(), framePanel_->velocityField->Value())
      .run();
}

void MainWindow::openStage() {
  if (!stage_) createStage();
  stage_->present();
}

// The stage sees the slots' images as the preview does, and edits the image of the slot
// the Edit selector names; picking a layer moves the selector, and its nudge keys go
// through the offset fields as this window's own do.
void MainWindow::createStage() {
  stage_ = std::make_unique<StageWindow>(
      *preview_, kSlotCount,
      [this](int slot) {
        LibraryWindow* window = openWindowAt(slot);
        if (window == nullptr) return SlotImage{};
        return SlotImage{&window->document(), window->currentIndex()};
      },
      [this] { return offsets_->editedSlot(); });
  // The first time, it opens beside this window rather than over it.
  if (!stage_->hasKeptPlace()) stage_->move(frameGeometry().topRight() + QPoint(1, 0));
  connect(stage_.get(), &StageWindow::editedSlotPicked, this,
          [this](int slot) { RunGuarded([&] { offsets_->setEditedSlot(slot); }); });
  connect(stage_.get(), &StageWindow::nudgeRequested, this, [this](int key, Qt::KeyboardModifiers modifiers) {
    RunGuarded([&] { offsets_->nudgeByKey(key, modifiers); });
  });
}

// Each zoom step adds one preview size to the window; the panels keep theirs. A zoom
// outside 1..3 (typed, before the field corrects it) sizes the window by the same rule.
void MainWindow::applyZoom() {
  const int zoom = offsetPanel_->zoomField->Value();
  const auto size = [zoom](int base, int step) {
    const long long value = base + static_cast<long long>(step) * (static_cast<long long>(zoom) - 1);
    return static_cast<int>(std::clamp<long long>(value, 0, QWIDGETSIZE_MAX));
  };
  const int w = size(baseSize_.width(), baseDrawSize_.width());
  const int h = size(baseSize_.height(), baseDrawSize_.height());
  setFixedSize(w, h);
  layOutForSize(w, h);
  preview_->setZoom(zoom);
}

void MainWindow::chooseBackColor() {
  const std::optional<QColor> chosen = Dialogs().PickColor(lastChosenColor_);
  if (!chosen) return;
  lastChosenColor_ = *chosen;
  QPalette colors = colorLabel_->palette();
  colors.setColor(QPalette::Window, *chosen);
  colorLabel_->setPalette(colors);
  preview_->setBackColor(chosen->rgb());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == colorLabel_ && event->type() == QEvent::MouseButtonDblClick) {
    chooseBackColor();
    return true;
  }
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != this) return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // This window's shortcuts win over every control's own use of the key (the frame
  // count's text box would take Ctrl+Z as its own undo): the claim is left unmade.
  if (event->type() == QEvent::ShortcutOverride && IsWindowShortcut(*this, QKeySequence(key->keyCombination()))) {
    event->ignore();
    return true;
  }
  if (event->type() == QEvent::KeyPress && offsets_->nudgeByKey(key->key(), key->modifiers())) return true;
  return QWidget::eventFilter(watched, event);
}

}  // namespace zil::ui
