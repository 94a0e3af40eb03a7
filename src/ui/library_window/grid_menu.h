#pragma once
// GridMenu: the context menu of a list window's grid. Its items run the range tools,
// the exports and the remap on the window's document and selected images: shift, set,
// anchor, copy and paste offsets, export and import every image's offsets as a text,
// trim transparent borders, flip horizontally or vertically, replace images from picture
// files, edit the current image in another program (Ctrl+Shift+E, a shortcut of the
// window) and stop that, choose that program, export a sprite sheet, a GIF or the
// palette, and remap to a palette file.
#include <QMenu>
#include <functional>

class QAction;

namespace zil::ui {

class ExternalEditAction;
class ImageClipboard;
class LibraryDocument;
class LibraryGrid;
class StatusPanel;

class GridMenu : public QMenu {
  Q_OBJECT

 public:
  // The items are also `window`'s actions, so tests and programs find them by name
  // there. Everything given outlives the menu.
  GridMenu(QWidget& window, LibraryDocument& document, ImageClipboard& clipboard, const LibraryGrid& cells,
           StatusPanel& status);
  ~GridMenu() override;

  // The animation's velocity, frames a second; exported animations play at it.
  void setVelocity(int velocity) { velocity_ = velocity; }
  // Where Replace… finds the transparent index paletted pictures are read with.
  void setTransparentIndexSource(std::function<int()> source) { transparentIndex_ = std::move(source); }
  // The images edited in other programs from this window.
  ExternalEditAction& externalEdit() { return *externalEdit_; }
  // Pops up at `globalPoint` with each item on when it can act now.
  void popupAt(const QPoint& globalPoint);

 private:
  QAction* addItem(QWidget& window, const char* name, const QString& text, std::function<void()> handler);
  void addExternalEditItems(QWidget& window);
  int transparentIndex() const;

  LibraryDocument& document_;
  ImageClipboard& clipboard_;
  const LibraryGrid& cells_;
  StatusPanel& status_;
  int velocity_ = 0;
  std::function<int()> transparentIndex_;
  QList<QAction*> pasteOffsetItems_;  // on only while offsets are copied
  QList<QAction*> imageExportItems_;  // the exports and the remap of images
  QList<QAction*> offsetsTextItems_;  // every image's offsets out to a text and back
  QAction* exportPaletteItem_ = nullptr;
  ExternalEditAction* externalEdit_ = nullptr;  // a child of this menu
  QAction* editExternallyItem_ = nullptr;
  QAction* stopExternalEditItem_ = nullptr;
  QAction* externalEditorItem_ = nullptr;
};

}  // namespace zil::ui
