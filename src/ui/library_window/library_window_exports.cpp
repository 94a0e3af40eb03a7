// The image list window's exports from the grid's context menu (a sprite sheet, an
// animated GIF, the palette) and the remap of its images to a palette file.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "core/animation/library_animation.h"
#include "core/edits/palette_remap.h"
#include "core/formats/palette/palette_file.h"
#include "core/formats/sprite_sheet/sprite_sheet.h"
#include "core/import_export/image_export.h"
#include "ui/app/busy_cursor.h"
#include "ui/app/user_dialogs.h"
#include "ui/document/commands/remap_palette_command.h"
#include "ui/document/library_document.h"
#include "ui/document/library_files.h"
#include "ui/library_window/library_window.h"
#include "ui/preview/frame_timer.h"
#include "ui/widgets/progress_gauge.h"

namespace zil::ui {

// Reports a core operation's progress on the window's gauge, painted at once since the
// event loop waits for the operation; the gauge goes when the operation ends, also
// when it fails.
class LibraryWindow::GaugeProgress : public ProgressHooks {
 public:
  explicit GaugeProgress(LibraryWindow& window) : window_(window) {}
  ~GaugeProgress() override { ProgressEnd(); }
  GaugeProgress(const GaugeProgress&) = delete;
  GaugeProgress& operator=(const GaugeProgress&) = delete;

  void ProgressBegin(int minimum, int maximum) override {
    ProgressEnd();
    window_.showProgress(minimum, maximum);
    shown_ = true;
  }
  void ProgressStep(int delta) override {
    if (!shown_) return;
    window_.advanceProgress(delta);
    window_.gauge_->repaint();
  }
  void ProgressEnd() override {
    if (shown_) window_.hideProgress();
    shown_ = false;
  }

 private:
  LibraryWindow& window_;
  bool shown_ = false;
};

ImageRange LibraryWindow::exportRange() const {
  const auto [first, last] = selectedRange();
  if (first >= 0 && first < last) return ImageRange{first, last};
  return ImageRange::All(document_->library());
}

bool LibraryWindow::hasImagesToExport() const {
  if (document_->count() > 0) return true;
  Dialogs().ShowMessage(tr("The library has no images to export."));
  return false;
}

// Images without pixels have no place on a PNG sheet: they are left out, and the
// message says which. The columns are those that make the sheet closest to a square.
void LibraryWindow::exportSpriteSheet() {
  if (!acceptsEdits() || !hasImagesToExport()) return;
  FileRequest request;
  request.Title = tr("Export sprite sheet");
  request.Filter = tr("PNG") + QStringLiteral("|*.png");
  request.DefaultSuffix = QStringLiteral("png");
  const QString path = Dialogs().SaveFileName(request);
  if (path.isEmpty()) return;
  const QString jsonPath = QFile::decodeName(SpriteSheetJsonPath(FileSystemPath(path)).c_str());
  if (!MayReplaceFiles({path, jsonPath})) return;
  const ImageRange range = exportRange();
  NumberRequest columnsQuestion;
  columnsQuestion.Title = tr("Export sprite sheet");
  columnsQuestion.Label = tr("Columns (0: as near a square as can be):");
  columnsQuestion.Maximum = range.Count();
  const std::optional<int> columns = Dialogs().AskNumber(columnsQuestion);
  if (!columns) return;
  std::vector<int> leftOut;
  {
    const BusyCursor busy;  // gone before the message
    leftOut = WriteSpriteSheet(document_->library(), range, FileSystemPath(path), *columns);
  }
  if (!leftOut.empty()) Dialogs().ShowMessage(QString::fromStdString(LeftOutMessage(leftOut)));
}

void LibraryWindow::exportGif() {
  if (!acceptsEdits() || !hasImagesToExport()) return;
  FileRequest request;
  request.Title = tr("Export GIF");
  request.Filter = tr("GIF") + QStringLiteral("|*.gif");
  request.DefaultSuffix = QStringLiteral("gif");
  const QString path = Dialogs().SaveFileName(request);
  if (path.isEmpty() || !MayReplaceFiles({path})) return;
  const BusyCursor busy;
  GaugeProgress progress(*this);
  WriteLibraryGif(document_->library(), exportRange(), FileSystemPath(path), AnimationFramesPerSecond(velocity_),
                  &progress);
}

// The kind of palette file follows the name's extension; a name without one gets the
// extension of the kind chosen in the dialog (.pal unless another was chosen).
void LibraryWindow::exportPalette() {
  if (!acceptsEdits()) return;
  FileRequest request;
  request.Title = tr("Export palette");
  request.Filter = tr("JASC palette") + QStringLiteral("|*.pal|") + tr("GIMP palette") + QStringLiteral("|*.gpl|") +
                   tr("Adobe colour table") + QStringLiteral("|*.act");
  request.DefaultSuffix = QStringLiteral("pal");
  request.SuffixFromFilter = true;
  QString path = Dialogs().SaveFileName(request);
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pal");
  if (!MayReplaceFiles({path})) return;
  WritePaletteFile(FileSystemPath(path), document_->palette());
}

// The file's colours replace the first colours of the palette, as Load palette does,
// and every image is redrawn in the nearest of them; the palette and the images are
// one step. A file that cannot be read changes nothing.
void LibraryWindow::remapPalette() {
  if (!acceptsEdits()) return;
  FileRequest request;
  request.Title = tr("Remap to palette");
  request.InitialName = QStringLiteral("*.pal");
  request.Filter = PaletteFileFilter();
  const QStringList files = Dialogs().OpenFileNames(request);
  if (files.isEmpty()) return;
  const PaletteColours colours = ReadPaletteColours(FileSystemPath(files.first()));
  RemapResult remap = RemappedLibrary(document_->library(), colours);
  if (remap.Palette == document_->palette() && remap.Changed.empty()) return;
  document_->edit(std::make_unique<RemapPaletteCommand>(*document_, std::move(remap)));
}

QString LibraryWindow::PaletteFileFilter() {
  return tr("Palette files") + QStringLiteral("|*.pal;*.gpl;*.act;*.bmp;*.png|") + tr("All Files") +
         QStringLiteral("|*.*");
}

}  // namespace zil::ui
