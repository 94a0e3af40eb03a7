/*
 * Sorts the chosen files with InNaturalOrder and hands their paths to ReplacedImages, with a
 * reader that imports each path into a scratch library. The changed images and the palette from
 * the result become one ExchangeEntriesCommand.
 */
#include "ui/library_window/actions/replace_action.h"

#include <memory>
#include <string>
#include <vector>

#include "core/edits/replace_images.h"
#include "core/formats/bitmap/graphic_errors.h"
#include "core/formats/sprite_sheet/sprite_sheet.h"
#include "ui/app/user_dialogs.h"
#include "ui/document/commands/exchange_entries_command.h"
#include "ui/document/dropped_files.h"
#include "ui/document/library_document.h"
#include "ui/document/library_files.h"

namespace zil::ui {

void ReplaceAction::replaceFromChosenFiles(int first, int transparentIndex) {
  if (document_.isBusy()) return;
  FileRequest request;
  request.Title = tr("Replace images");
  request.InitialName = QStringLiteral("*.png");
  request.Filter = tr("Pictures and sprite sheets") + QStringLiteral("|*.bmp;*.png;*.json|") + tr("All Files") +
                   QStringLiteral("|*.*");
  request.Multiple = true;
  // Sorted before the paths are taken, so the order the dialog returns does not decide which image
  // each file replaces.
  const QStringList files = InNaturalOrder(Dialogs().OpenFileNames(request));
  if (files.isEmpty()) return;
  std::vector<std::string> paths;
  for (const QString& file : files) paths.push_back(FileSystemPath(file));
  ImageReplacement replacement =
      ReplacedImages(document_.library(), first, paths, [&](ImageLibrary& scratch, const std::string& path) {
        try {
          ImportPictureOrSheet(scratch, path, transparentIndex);
        } catch (const GraphicError& failure) {
          // The bitmap reader's fixed messages do not name the file.
          throw Error(path + ": " + failure.what());
        }
      });
  document_.edit(std::make_unique<ExchangeEntriesCommand>(document_, std::move(replacement.Changed),
                                                          replacement.Palette, ExchangeEntriesCommand::replaceText()));
}

}  // namespace zil::ui
