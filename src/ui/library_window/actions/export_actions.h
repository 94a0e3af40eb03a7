#pragma once
// ExportActions: a library's images written as a sprite sheet or an animated GIF, and
// its palette as a palette file, each to a chosen file. The images exported are the
// selected run when it holds more than one image, else every image. None writes while
// the document's worker runs, and none changes the document.
#include <QCoreApplication>
#include <optional>

#include "core/edits/image_range.h"
#include "core/formats/sprite_sheet/sprite_sheet.h"
#include "core/support/progress_hooks.h"

namespace zil::ui {

class LibraryDocument;

class ExportActions {
  Q_DECLARE_TR_FUNCTIONS(ExportActions)

 public:
  explicit ExportActions(const LibraryDocument& document) : document_(document) {}

  // Images without pixels have no place on a PNG sheet: they are left out, and the
  // message says which. The columns are asked for; 0 makes the sheet near-square; and
  // whether the JSON file lists the frames or keys them by name. Frames last as long as
  // at `velocity` (the main window's animation velocity).
  void exportSpriteSheet(ImageRange selected, int velocity);
  // Frames play at `velocity` (the main window's animation velocity), at most as fast
  // as GIF players play (PlayableGifFps).
  void exportGif(ImageRange selected, int velocity, ProgressHooks& progress);
  // The kind of palette file follows the name's extension; a name without one gets the
  // extension of the kind chosen in the dialog (.pal unless another was chosen).
  void exportPalette();

 private:
  ImageRange exportRange(ImageRange selected) const;
  // The form of a sheet's JSON file, asked for; nothing when cancelled.
  static std::optional<SpriteSheetForm> askSheetForm();
  // False, saying so, when there is no image to export.
  bool hasImagesToExport() const;

  const LibraryDocument& document_;
};

}  // namespace zil::ui
