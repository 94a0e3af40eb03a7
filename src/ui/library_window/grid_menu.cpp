/*
 * The constructor builds every item once through addItem, which makes a guarded QAction owned by
 * the window and listed in both the window and the menu. Each handler makes a short-lived tool
 * object on the document when triggered and reads the grid's selection then, not when the menu was
 * built. popupAt sets each item's enabled state from the document, the selection and the clipboard
 * just before showing. The external-edit action lasts, as a child of the menu, and writes the
 * status panel's note.
 */
#include "ui/library_window/grid_menu.h"

#include <QAction>

#include "core/import_export/bitmap_import.h"
#include "ui/app/error_guard.h"
#include "ui/document/image_clipboard.h"
#include "ui/document/library_document.h"
#include "ui/library_window/actions/export_actions.h"
#include "ui/library_window/actions/external_edit_action.h"
#include "ui/library_window/actions/flip_action.h"
#include "ui/library_window/actions/offsets_text_actions.h"
#include "ui/library_window/actions/range_tools.h"
#include "ui/library_window/actions/remap_action.h"
#include "ui/library_window/actions/replace_action.h"
#include "ui/library_window/gauge_progress.h"
#include "ui/library_window/library_grid.h"
#include "ui/library_window/status_panel.h"

namespace zil::ui {

GridMenu::GridMenu(QWidget& window, LibraryDocument& document, ImageClipboard& clipboard, const LibraryGrid& cells,
                   StatusPanel& status)
    : QMenu(&window), document_(document), clipboard_(clipboard), cells_(cells), status_(status) {
  setObjectName(QStringLiteral("mnuGrid"));
  // A fresh RangeTools for each trigger; it holds only references to the document and the
  // clipboard.
  auto tools = [this] { return RangeTools(document_, clipboard_); };
  // The selection is read when the item fires, so it always acts on what is selected then.
  addItem(window, "actShiftOffsets", tr("Shift offsets…"), [=, this] { tools().shiftOffsets(cells_.selection()); });
  addItem(window, "actSetOffsets", tr("Set offsets…"), [=, this] { tools().setOffsets(cells_.selection()); });
  addItem(window, "actAnchorBottomCentre", tr("Anchor: bottom centre"),
          [=, this] { tools().anchorOffsets(cells_.selection(), Anchor::BottomCentre); });
  addItem(window, "actAnchorCentre", tr("Anchor: centre"),
          [=, this] { tools().anchorOffsets(cells_.selection(), Anchor::Centre); });
  addSeparator();
  addItem(window, "actCopyOffsets", tr("Copy offsets"), [=, this] { tools().copyOffsets(cells_.selection()); });
  // Each tuple gives the action's name, caption and axes; [=] copies axes into its handler.
  for (const auto& [name, text, axes] : {std::tuple{"actPasteOffsets", tr("Paste offsets"), OffsetAxes::Both},
                                         std::tuple{"actPasteXOffsets", tr("Paste X offsets"), OffsetAxes::X},
                                         std::tuple{"actPasteYOffsets", tr("Paste Y offsets"), OffsetAxes::Y}}) {
    // Kept apart so popupAt can turn them off while the clipboard holds no offsets.
    pasteOffsetItems_ << addItem(window, name, text, [=, this] { tools().pasteOffsets(cells_.selection(), axes); });
  }
  offsetsTextItems_ << addItem(window, "actExportOffsets", tr("Export offsets…"),
                               [this] { OffsetsTextActions(document_).exportOffsets(); });
  offsetsTextItems_ << addItem(window, "actImportOffsets", tr("Import offsets…"),
                               [this] { OffsetsTextActions(document_).importOffsets(); });
  addSeparator();
  addItem(window, "actTrim", tr("Trim transparent borders"), [=, this] { tools().trim(cells_.selection()); });
  addItem(window, "actFlipHorizontally", tr("Flip horizontally"),
          [this] { FlipAction(document_).flip(cells_.selection(), FlipAxis::Horizontal); });
  addItem(window, "actFlipVertically", tr("Flip vertically"),
          [this] { FlipAction(document_).flip(cells_.selection(), FlipAxis::Vertical); });
  addItem(window, "actReplaceImages", tr("Replace…"),
          [this] { ReplaceAction(document_).replaceFromChosenFiles(cells_.selection().First, transparentIndex()); });
  addSeparator();
  addExternalEditItems(window);
  addSeparator();
  imageExportItems_ << addItem(window, "actExportSheet", tr("Export sprite sheet…"),
                               [this] { ExportActions(document_).exportSpriteSheet(cells_.selection(), velocity_); });
  imageExportItems_ << addItem(window, "actExportGif", tr("Export GIF…"), [this] {
    // Lives only for this handler; its destructor closes the gauge, also when the export throws
    // and the stack unwinds.
    GaugeProgress progress(status_);
    ExportActions(document_).exportGif(cells_.selection(), velocity_, progress);
  });
  exportPaletteItem_ =
      addItem(window, "actExportPalette", tr("Export palette…"), [this] { ExportActions(document_).exportPalette(); });
  imageExportItems_ << addItem(window, "actRemapPalette", tr("Remap to palette…"),
                               [this] { RemapAction(document_).remapToChosenPalette(); });
}

GridMenu::~GridMenu() = default;

// Without a source set, kDefaultTransparentIndex is used.
int GridMenu::transparentIndex() const { return transparentIndex_ ? transparentIndex_() : kDefaultTransparentIndex; }

// Edit externally works on the current image and is also the window's Ctrl+Shift+E: the
// item is on whenever the menu is not up, and does nothing when it cannot act. The
// status panel says which images are edited while any is.
void GridMenu::addExternalEditItems(QWidget& window) {
  // A child of the menu, so Qt deletes it with the menu; the transparent index is read through the
  // lambda at each edit.
  externalEdit_ = new ExternalEditAction(
      document_, [this] { return transparentIndex(); }, this);
  editExternallyItem_ = addItem(window, "actEditExternally", tr("Edit externally"),
                                [this] { externalEdit_->edit(cells_.currentIndex()); });
  // A window shortcut fires while the window has focus, also when the menu is not open.
  editExternallyItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
  editExternallyItem_->setShortcutContext(Qt::WindowShortcut);
  // popupAt may leave the item off; turning it back on as the menu hides keeps the shortcut
  // working.
  connect(this, &QMenu::aboutToHide, editExternallyItem_, [this] { editExternallyItem_->setEnabled(true); });
  stopExternalEditItem_ =
      addItem(window, "actStopExternalEdit", tr("Stop editing externally"), [this] { externalEdit_->stopAll(); });
  externalEditorItem_ =
      addItem(window, "actExternalEditor", tr("External editor…"), [this] { externalEdit_->chooseProgram(); });
  // Each change in what is being edited rewrites the status note from stateText().
  connect(externalEdit_, &ExternalEditAction::editingChanged, this,
          [this] { status_.setNote(externalEdit_->stateText()); });
}

QAction* GridMenu::addItem(QWidget& window, const char* name, const QString& text, std::function<void()> handler) {
  // Parented to the window, so the window deletes it, and the window can find it by its object
  // name.
  auto* item = new QAction(text, &window);
  item->setObjectName(QString::fromLatin1(name));
  // The handler runs through Guarded; with the menu as context, the connection ends when the menu
  // is destroyed.
  connect(item, &QAction::triggered, this, Guarded(std::move(handler)));
  window.addAction(item);
  addAction(item);
  return item;
}

// The commands wait while the document's worker runs, as every edit does; the menu
// shows them off then. The exports, the remap and the offsets texts work on the whole
// library when no range is selected, so they need only images (the palette export not
// even those).
void GridMenu::popupAt(const QPoint& globalPoint) {
  // Order matters: the first loop sets every item from the busy state and the range, and the later
  // lines override particular groups.
  const bool editable = !document_.isBusy();
  const ImageRange selected = cells_.selection();
  for (QAction* item : actions()) {
    if (!item->isSeparator()) item->setEnabled(editable && selected.First <= selected.Last);
  }
  // Paste items are only turned off here, never on, so otherwise they keep what the first loop
  // gave them.
  if (clipboard_.offsets().empty()) {
    for (QAction* item : pasteOffsetItems_) item->setEnabled(false);
  }
  // With 3 images and no selection (First greater than Last), the first loop turns these off and
  // this line turns them back on.
  for (QAction* item : imageExportItems_) item->setEnabled(editable && document_.count() > 0);
  for (QAction* item : offsetsTextItems_) item->setEnabled(editable && document_.count() > 0);
  exportPaletteItem_->setEnabled(editable);
  // Needs a current entry rather than a range.
  editExternallyItem_->setEnabled(editable && cells_.currentEntry() != nullptr);
  // Stop follows only whether any image is being edited, not whether the document is busy.
  stopExternalEditItem_->setEnabled(externalEdit_->isEditing());
  // Choosing the program is always on.
  externalEditorItem_->setEnabled(true);
  popup(globalPoint);
}

}  // namespace zil::ui
