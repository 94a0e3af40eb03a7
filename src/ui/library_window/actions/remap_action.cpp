/*
 * Asks for one palette file, reads its colours and has the core redraw the whole library in them.
 * The new palette and the changed images are passed together to one ExchangeEntriesCommand.
 */
#include "ui/library_window/actions/remap_action.h"

#include <memory>

#include "core/edits/palette_remap.h"
#include "core/formats/palette/palette_file.h"
#include "ui/app/user_dialogs.h"
#include "ui/document/commands/exchange_entries_command.h"
#include "ui/document/library_document.h"
#include "ui/document/library_files.h"
#include "ui/library_window/actions/file_actions.h"

namespace zil::ui {

void RemapAction::remapToChosenPalette() {
  if (document_.isBusy()) return;
  FileRequest request;
  request.Title = tr("Remap to palette");
  request.InitialName = QStringLiteral("*.pal");
  request.Filter = FileActions::paletteFileFilter();
  const QStringList files = Dialogs().OpenFileNames(request);
  if (files.isEmpty()) return;
  // Only the first chosen file is read.
  const PaletteColours colours = ReadPaletteColours(FileSystemPath(files.first()));
  RemapResult remap = RemappedLibrary(document_.library(), colours);
  // An unchanged palette with no image changed makes no step; either difference alone is enough
  // for one.
  if (remap.Palette == document_.palette() && remap.Changed.empty()) return;
  document_.edit(std::make_unique<ExchangeEntriesCommand>(document_, std::move(remap.Changed), remap.Palette,
                                                          ExchangeEntriesCommand::remapText()));
}

}  // namespace zil::ui
