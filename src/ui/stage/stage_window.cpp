/*
 * Builds the stage window: a StageView canvas above a bar holding the status line, the zoom
 * buttons and two mark check boxes, plus the window's own shortcuts. The view draws by calling
 * back into this window: collectScene copies the preview driver's current look and hands the scene
 * the slot images, and editedImage resolves the edited slot. Redrawing is driven by the preview
 * driver's frameChanged signal through refresh, which does nothing while the window is hidden.
 * Settings are loaded in the constructor, after the controls and their connections exist, and
 * saved again on each hide. Layer picks and nudge keys leave the window as its own signals.
 */
#include "ui/stage/stage_window.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/app/error_guard.h"
#include "ui/app/ui_font.h"
#include "ui/app/window_action.h"
#include "ui/document/library_document.h"
#include "ui/preview/preview_driver.h"
#include "ui/stage/stage_settings.h"
#include "ui/stage/stage_status.h"
#include "ui/stage/stage_view.h"

namespace zil::ui {

namespace {

// The size the window starts at; restoreGeometry in the constructor replaces it whenever a kept
// place loads.
constexpr QSize kOpeningSize(960, 680);

// A control that never takes the focus: the keys stay with the stage's canvas.
template <typename Control>
Control* Unfocused(Control* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  control->setFocusPolicy(Qt::NoFocus);
  return control;
}

}  // namespace

// The callbacks are stored in the initializer list, before buildControls, because the view's
// lambdas reach slotImages_ and editedSlot_ through this whenever the view calls them.
StageWindow::StageWindow(const PreviewDriver& preview, int slotCount, SlotImages slotImages,
                         std::function<int()> editedSlot)
    : QWidget(nullptr, Qt::Window),
      preview_(preview),
      slotCount_(slotCount),
      slotImages_(std::move(slotImages)),
      editedSlot_(std::move(editedSlot)) {
  setObjectName(QStringLiteral("FrmStage"));
  setWindowTitle(tr("Stage"));
  setFont(UiFont());
  buildControls();
  buildActions();

  // The view takes its zoom when it first has a size: told before the window has one.
  const StageSettings settings = LoadStageSettings();
  view_->setOpeningZoom(settings.zoom);
  // Resizing comes before restoring, so an absent or rejected kept geometry still leaves the
  // window at the opening size.
  resize(kOpeningSize);
  // True only when a kept geometry exists and Qt accepted it.
  hasKeptPlace_ = !settings.geometry.isEmpty() && restoreGeometry(settings.geometry);
  // The toggled signals are already connected to tellMarks, so a kept value that differs from the
  // unchecked default reaches the view here; an unchanged box emits nothing and the view keeps its
  // own default.
  everyBoxBox_->setChecked(settings.everyBox);
  previewGuidesBox_->setChecked(settings.previewGuides);
  // The status line starts from the view's zoom now; every later change reaches it through
  // zoomChanged.
  status_->showZoom(view_->zoom());
  status_->showCursor(false, QPoint());

  connect(&preview_, &PreviewDriver::frameChanged, this, &StageWindow::refresh);
}

StageWindow::~StageWindow() = default;

void StageWindow::buildControls() {
  // Both callbacks are called by the view whenever it needs them, so each call sees the current
  // slots and edited slot instead of a copy taken at construction.
  view_ = new StageView([this](StageScene& scene) { collectScene(scene); }, [this] { return editedImage(); }, this);
  status_ = new StageStatusLine(this);
  // The keys and buttons, told where the artist reads: not over the canvas, where a tip
  // would cover what is being aligned.
  status_->setToolTip(
      tr("끌기: 편집 중인 Image 이동 (Shift: 한 방향으로만, Esc: 취소)\nAlt+클릭: 그 Layer를 편집\n"
         "Wheel, +, -: 확대와 축소\n가운데 단추나 Space+끌기: 화면 이동\n화살표: PX, PY를 1씩 (Ctrl: 15씩)"));
  everyBoxBox_ = Unfocused(new QCheckBox(tr("모든 Layer의 테두리"), this), "ChbStageBoxes");
  previewGuidesBox_ = Unfocused(new QCheckBox(tr("Preview Grid"), this), "ChbStageGuides");
  previewGuidesBox_->setToolTip(tr("Preview가 보여 주는 곳과 그 Grid"));
  auto* zoomOut = Unfocused(new QPushButton(QStringLiteral("-"), this), "BtnStageZoomOut");
  zoomOut->setToolTip(tr("축소 (-)"));
  auto* zoomIn = Unfocused(new QPushButton(QStringLiteral("+"), this), "BtnStageZoomIn");
  zoomIn->setToolTip(tr("확대 (+)"));
  auto* fit = Unfocused(new QPushButton(tr("Fit"), this), "BtnStageFit");
  fit->setToolTip(tr("모든 Image가 다 보이는 가장 큰 배율 (Ctrl+0)"));
  // The minus and plus buttons are made square, their width set to their hinted height.
  for (QPushButton* button : {zoomOut, zoomIn}) button->setFixedWidth(button->sizeHint().height());

  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(6, 2, 6, 4);
  bar->setSpacing(8);
  bar->addWidget(status_, 1);  // its zoom at its right end, beside the zoom's buttons
  bar->addWidget(zoomOut);
  bar->addWidget(zoomIn);
  bar->addWidget(fit);
  bar->addSpacing(12);
  bar->addWidget(everyBoxBox_);
  bar->addWidget(previewGuidesBox_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(view_, 1);
  layout->addLayout(bar);
  // The canvas takes the focus first, so its keys work as soon as the window opens.
  view_->setFocus();

  // Either box sends both states together, so the view receives the whole pair of marks on each
  // toggle.
  const auto tellMarks = [this] { view_->setMarks({everyBoxBox_->isChecked(), previewGuidesBox_->isChecked()}); };
  connect(everyBoxBox_, &QCheckBox::toggled, this, tellMarks);
  connect(previewGuidesBox_, &QCheckBox::toggled, this, tellMarks);
  connect(zoomOut, &QPushButton::clicked, view_, &StageView::zoomOut);
  connect(zoomIn, &QPushButton::clicked, view_, &StageView::zoomIn);
  connect(fit, &QPushButton::clicked, view_, &StageView::fitImages);
  connect(view_, &StageView::zoomChanged, status_, &StageStatusLine::showZoom);
  connect(view_, &StageView::cursorMoved, status_, &StageStatusLine::showCursor);
  // Signal-to-signal connections pass the view's picks and nudge keys on unchanged, for the main
  // window to act on.
  connect(view_, &StageView::layerPicked, this, &StageWindow::editedSlotPicked);
  connect(view_, &StageView::nudgeRequested, this, &StageWindow::nudgeRequested);
}

// The stage's own shortcuts: fit, and undo and redo of the edited image's document as in
// the main window.
void StageWindow::buildActions() {
  AddWindowAction(this, "actStageFit", {QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { view_->fitImages(); });
  AddWindowAction(this, "actStageUndo", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] {
    // Undo does nothing while the view is dragging or when the edited slot has no document, so the
    // document never changes under a drag in progress.
    if (LibraryDocument* document = editedImage().document; document && !view_->isDragging()) document->undo();
  });
  AddWindowAction(this, "actStageRedo",
                  {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}, [this] {
                    // The same two conditions as undo: a drag in progress or a missing document
                    // leaves redo undone.
                    if (LibraryDocument* document = editedImage().document; document && !view_->isDragging())
                      document->redo();
                  });
  // Ctrl+T opens the stage from the other windows; here it is already in front.
  AddWindowAction(this, "actStage", {QKeySequence(Qt::CTRL | Qt::Key_T)}, [this] { present(); });
}

// A minimized window needs showNormal to come back; show alone would leave it minimized.
void StageWindow::present() {
  if (isMinimized()) {
    showNormal();
  } else {
    show();
  }
  raise();
  activateWindow();
  // refresh comes last because it draws nothing until the window is visible.
  refresh();
}

void StageWindow::refresh() {
  if (!isVisible()) return;  // shown again, it draws what is then
  view_->update();
  showEditedImage();
}

// Called by the view for each scene it draws; the look is copied from the preview driver at that
// moment, so onion skin and animation state follow the preview.
void StageWindow::collectScene(StageScene& scene) const {
  StageLook look;
  look.background = preview_.backColor();
  look.onionShown = preview_.onionShown();
  look.onionSlot = preview_.onionSlot();
  look.onionDepth = preview_.onionDepth();
  look.animating = preview_.isAnimating();
  scene.collect(slotCount_, slotImages_, editedSlot_(), look);
}

SlotImage StageWindow::editedImage() const {
  const int slot = editedSlot_();
  // A slot of -1 or slotCount_ or beyond gives an empty SlotImage instead of calling slotImages_
  // with it.
  if (slot < 0 || slot >= slotCount_) return SlotImage{};
  return slotImages_(slot);
}

void StageWindow::showEditedImage() {
  const SlotImage edited = editedImage();
  // Without a document the status line gets a null entry instead of one read from the document.
  status_->showEditedImage(edited.document != nullptr ? edited.document->entryAt(edited.index) : nullptr, editedSlot_(),
                           edited.index);
}

void StageWindow::hideEvent(QHideEvent* event) {
  // Closing a top-level window hides it, so this saves the settings at close as well as when the
  // window is merely hidden.
  QWidget::hideEvent(event);
  keepSettings();
}

void StageWindow::keepSettings() const {
  // The zoom saved is the view's current zoom, which the next run passes to setOpeningZoom.
  SaveStageSettings(
      StageSettings{saveGeometry(), view_->zoom(), everyBoxBox_->isChecked(), previewGuidesBox_->isChecked()});
}

}  // namespace zil::ui
