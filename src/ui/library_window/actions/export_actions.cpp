/*
 * Exports the library as a PNG sprite sheet with a JSON file, as an animated GIF, or its palette
 * as a file. Each command returns at once while the document is busy, asks for a path through
 * Dialogs and confirms overwriting with MayReplaceFiles before writing. The two image exports
 * share exportRange to pick the frames and take their frame rate from an animation velocity.
 */
#include "ui/library_window/actions/export_actions.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "core/animation/library_animation.h"
#include "core/formats/gif/gif_writer.h"
#include "core/formats/palette/palette_file.h"
#include "core/formats/sprite_sheet/sprite_sheet.h"
#include "core/import_export/image_export.h"
#include "ui/app/busy_cursor.h"
#include "ui/app/user_dialogs.h"
#include "ui/document/library_document.h"
#include "ui/document/library_files.h"
#include "ui/preview/frame_timer.h"

namespace zil::ui {

ImageRange ExportActions::exportRange(ImageRange selected) const {
  // The selection is used only when First is not negative and is below Last; otherwise every image
  // goes out, as when the selection is empty.
  if (selected.First >= 0 && selected.First < selected.Last) return selected;
  return ImageRange::All(document_.library());
}

bool ExportActions::hasImagesToExport() const {
  // The message is shown as a side effect, so callers test isBusy() first and no message appears
  // while the document is busy.
  if (document_.count() > 0) return true;
  Dialogs().ShowMessage(tr("The library has no images to export."));
  return false;
}

void ExportActions::exportSpriteSheet(ImageRange selected, int velocity) {
  if (document_.isBusy() || !hasImagesToExport()) return;
  FileRequest request;
  request.Title = tr("Export sprite sheet");
  request.Filter = tr("PNG") + QStringLiteral("|*.png");
  request.DefaultSuffix = QStringLiteral("png");
  const QString path = Dialogs().SaveFileName(request);
  if (path.isEmpty()) return;
  // The JSON file's name is derived from the PNG path, and both files are checked for overwriting
  // before any question about the sheet.
  const QString jsonPath = QFile::decodeName(SpriteSheetJsonPath(FileSystemPath(path)).c_str());
  if (!MayReplaceFiles({path, jsonPath})) return;
  const ImageRange range = exportRange(selected);
  NumberRequest columnsQuestion;
  columnsQuestion.Title = tr("Export sprite sheet");
  columnsQuestion.Label = tr("Columns (0: as near a square as can be):");
  // The range is fixed first so that the column count can be capped at its image count.
  columnsQuestion.Maximum = range.Count();
  const std::optional<int> columns = Dialogs().AskNumber(columnsQuestion);
  if (!columns) return;
  const std::optional<SpriteSheetForm> form = askSheetForm();
  if (!form) return;
  SpriteSheetOptions options;
  options.Columns = *columns;
  options.Form = *form;
  // The sheet's frame rate never exceeds kHighestSheetFps, whatever the velocity gives.
  options.FramesPerSecond = std::min(AnimationFramesPerSecond(velocity), kHighestSheetFps);
  std::vector<int> leftOut;
  {
    const BusyCursor busy;  // gone before the message
    leftOut = WriteSpriteSheet(document_.library(), range, FileSystemPath(path), options);
  }
  // Images the writer left out are listed in one message after the write.
  if (!leftOut.empty()) Dialogs().ShowMessage(QString::fromStdString(LeftOutMessage(leftOut)));
}

std::optional<SpriteSheetForm> ExportActions::askSheetForm() {
  ChoiceRequest question;
  question.Title = tr("Export sprite sheet");
  question.Label = tr("Frames in the JSON file:");
  question.Choices = {tr("A list (JSON array)"), tr("Keyed by frame name (JSON hash)")};
  const std::optional<int> chosen = Dialogs().AskChoice(question);
  if (!chosen) return std::nullopt;
  // Choice 1 is the hash form, matching the order of Choices; any other answer gives the array
  // form.
  return *chosen == 1 ? SpriteSheetForm::Hash : SpriteSheetForm::Array;
}

void ExportActions::exportGif(ImageRange selected, int velocity, ProgressHooks& progress) {
  if (document_.isBusy() || !hasImagesToExport()) return;
  FileRequest request;
  request.Title = tr("Export GIF");
  request.Filter = tr("GIF") + QStringLiteral("|*.gif");
  request.DefaultSuffix = QStringLiteral("gif");
  const QString path = Dialogs().SaveFileName(request);
  if (path.isEmpty() || !MayReplaceFiles({path})) return;
  // The busy cursor stays for the whole write, while the gauge behind `progress` shows how far it
  // has got.
  const BusyCursor busy;
  WriteLibraryGif(document_.library(), exportRange(selected), FileSystemPath(path),
                  PlayableGifFps(AnimationFramesPerSecond(velocity)), &progress);
}

void ExportActions::exportPalette() {
  if (document_.isBusy()) return;
  FileRequest request;
  request.Title = tr("Export palette");
  request.Filter = tr("JASC palette") + QStringLiteral("|*.pal|") + tr("GIMP palette") + QStringLiteral("|*.gpl|") +
                   tr("Adobe colour table") + QStringLiteral("|*.act");
  request.DefaultSuffix = QStringLiteral("pal");
  request.SuffixFromFilter = true;
  QString path = Dialogs().SaveFileName(request);
  if (path.isEmpty()) return;
  // A name with no suffix gets .pal, so "colours" becomes "colours.pal". This happens before the
  // overwrite check, so the check covers the file that is actually written.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pal");
  if (!MayReplaceFiles({path})) return;
  WritePaletteFile(FileSystemPath(path), document_.palette());
}

}  // namespace zil::ui
