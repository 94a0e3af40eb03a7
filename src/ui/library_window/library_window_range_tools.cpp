// The image list window's range tools: the grid's context menu, the offsets of the
// selected range (shift, set, anchor, copy and paste) and trimming its transparent
// borders.
#include <QAction>
#include <QCursor>
#include <QMenu>

#include "core/edits/image_range.h"
#include "core/edits/range_trim.h"
#include "core/support/error.h"
#include "ui/app/error_guard.h"
#include "ui/app/user_dialogs.h"
#include "ui/document/commands/range_offsets_command.h"
#include "ui/document/commands/trim_images_command.h"
#include "ui/document/image_clipboard.h"
#include "ui/document/library_document.h"
#include "ui/library_window/library_window.h"
#include "ui/widgets/image_grid.h"

namespace zil::ui {

void LibraryWindow::buildGridMenu() {
  gridMenu_ = new QMenu(this);
  gridMenu_->setObjectName(QStringLiteral("mnuGrid"));
  auto item = [this](const char* name, const QString& text, auto handler) {
    auto* a = new QAction(text, this);
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, Guarded(handler));
    addAction(a);  // tests and programs find it by name on the window
    gridMenu_->addAction(a);
  };
  item("actShiftOffsets", tr("Shift offsets…"), [this] { shiftOffsets(); });
  item("actSetOffsets", tr("Set offsets…"), [this] { setRangeOffsets(); });
  item("actAnchorBottomCentre", tr("Anchor: bottom centre"), [this] { anchorOffsets(Anchor::BottomCentre); });
  item("actAnchorCentre", tr("Anchor: centre"), [this] { anchorOffsets(Anchor::Centre); });
  gridMenu_->addSeparator();
  item("actCopyOffsets", tr("Copy offsets"), [this] { copyOffsets(); });
  item("actPasteOffsets", tr("Paste offsets"), [this] { pasteOffsets(OffsetAxes::Both); });
  item("actPasteXOffsets", tr("Paste X offsets"), [this] { pasteOffsets(OffsetAxes::X); });
  item("actPasteYOffsets", tr("Paste Y offsets"), [this] { pasteOffsets(OffsetAxes::Y); });
  gridMenu_->addSeparator();
  item("actTrim", tr("Trim transparent borders"), [this] { trimImages(); });
  gridMenu_->addSeparator();
  item("actExportSheet", tr("Export sprite sheet…"), [this] { exportSpriteSheet(); });
  item("actExportGif", tr("Export GIF…"), [this] { exportGif(); });
  item("actExportPalette", tr("Export palette…"), [this] { exportPalette(); });
  item("actRemapPalette", tr("Remap to palette…"), [this] { remapPalette(); });
  // The grid takes every press for itself, so the menu comes with the right button's
  // release, where the pointer is then; opened on the press, the release would land on it.
  connect(grid_, &ImageGrid::MouseUp, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers) {
    if (button != Qt::RightButton) return;
    RunGuarded([&] { showGridMenu(grid_->viewport()->mapFromGlobal(QCursor::pos())); });
  });
}

void LibraryWindow::selectForMenu(const QPoint& point) {
  const QPoint cell = grid_->CellAt(point);
  if (cell.x() < 0) return;
  if (isSelected(cell.y() * grid_->ColCount() + cell.x())) return;
  grid_->SelectCells(cell.x(), cell.y(), cell.x(), cell.y());
  repaintGrid();  // the frames of the cells that were selected go
}

// The commands wait while the document's worker runs, as every edit does; the menu
// shows them off then. The exports and the remap work on the whole library when no
// range is selected, so they need only images (the palette export not even those).
void LibraryWindow::showGridMenu(const QPoint& point) {
  selectForMenu(point);
  const bool editable = acceptsEdits();
  const auto [first, last] = selectedRange();
  for (QAction* a : gridMenu_->actions()) {
    if (!a->isSeparator()) a->setEnabled(editable && first <= last);
  }
  if (clipboard_.offsets().empty()) {
    for (const char* name : {"actPasteOffsets", "actPasteXOffsets", "actPasteYOffsets"})
      findChild<QAction*>(QString::fromLatin1(name))->setEnabled(false);
  }
  for (const char* name : {"actExportSheet", "actExportGif", "actRemapPalette"})
    findChild<QAction*>(QString::fromLatin1(name))->setEnabled(editable && document_->count() > 0);
  findChild<QAction*>(QStringLiteral("actExportPalette"))->setEnabled(editable);
  gridMenu_->popup(grid_->viewport()->mapToGlobal(point));
}

template <typename Compute>
void LibraryWindow::editRangeOffsets(const QString& action, Compute compute) {
  if (!acceptsEdits()) return;
  const auto [first, last] = selectedRange();
  if (first > last) return;
  OffsetPairs offsets;
  try {
    offsets = compute(ImageRange{first, last});
  } catch (const Error& refused) {
    ShowErrorBox(QString::fromUtf8(refused.what()));
    return;
  }
  if (offsets.empty()) return;
  document_->edit(std::make_unique<RangeOffsetsCommand>(*document_, first, std::move(offsets), action));
}

void LibraryWindow::shiftOffsets() {
  if (!acceptsEdits() || selectedRange().first > selectedRange().second) return;
  const auto shift = Dialogs().AskNumberPair({tr("Shift offsets"), tr("dx:"), tr("dy:"), 0, 0});
  if (!shift) return;
  editRangeOffsets(tr("Shift"), [&](ImageRange range) {
    return ShiftedOffsets(document_->library(), range, shift->first, shift->second);
  });
}

// The dialog starts on the offsets of the range's first image.
void LibraryWindow::setRangeOffsets() {
  const auto [first, last] = selectedRange();
  if (!acceptsEdits() || first > last) return;
  const ImageEntry* start = document_->entryAt(first);
  const auto offsets = Dialogs().AskNumberPair({tr("Set offsets"), tr("x:"), tr("y:"), start->PX, start->PY});
  if (!offsets) return;
  editRangeOffsets(tr("Set"), [&](ImageRange range) {
    return SetOffsets(document_->library(), range, offsets->first, offsets->second);
  });
}

void LibraryWindow::anchorOffsets(Anchor anchor) {
  editRangeOffsets(tr("Anchor"),
                   [&](ImageRange range) { return AnchoredOffsets(document_->library(), range, anchor); });
}

void LibraryWindow::copyOffsets() {
  const auto [first, last] = selectedRange();
  if (first > last) return;
  clipboard_.setOffsets(OffsetsOf(document_->library(), ImageRange{first, last}));
}

void LibraryWindow::pasteOffsets(OffsetAxes axes) {
  const QString action = axes == OffsetAxes::X ? tr("Paste X") : axes == OffsetAxes::Y ? tr("Paste Y") : tr("Paste");
  editRangeOffsets(
      action, [&](ImageRange range) { return PastedOffsets(document_->library(), range, clipboard_.offsets(), axes); });
}

// Images without a border to take away stay as they are; a range where none has one
// is no step at all, but still says so.
void LibraryWindow::trimImages() {
  if (!acceptsEdits()) return;
  const auto [first, last] = selectedRange();
  if (first > last) return;
  TrimResult trim;
  try {
    trim = TrimmedEntries(document_->library(), ImageRange{first, last});
  } catch (const Error& refused) {
    ShowErrorBox(QString::fromUtf8(refused.what()));
    return;
  }
  const int changed = static_cast<int>(trim.Changed.size());
  if (changed > 0) document_->edit(std::make_unique<TrimImagesCommand>(*document_, std::move(trim.Changed)));
  Dialogs().ShowMessage(tr("Trimmed %1, %2 bytes saved.").arg(ImageCountText(changed)).arg(trim.BytesSaved));
}

}  // namespace zil::ui
