/*
 * Runs the clipboard commands on a LibraryDocument. copy fills the shared ImageClipboard with the
 * selected entries. remove, cut and paste each hand one RemoveImagesCommand or
 * InsertImagesCommand, labelled for the history, to document_.edit. Changes are refused while
 * document_.isBusy() is true, and an empty range is First > Last.
 */
#include "ui/library_window/actions/clipboard_actions.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "ui/document/commands/insert_images_command.h"
#include "ui/document/commands/remove_images_command.h"
#include "ui/document/image_clipboard.h"
#include "ui/document/library_document.h"

namespace zil::ui {

void ClipboardActions::copy(ImageRange selected) {
  if (selected.First > selected.Last) return;
  std::vector<ImageEntry> copies;
  copies.reserve(static_cast<std::size_t>(selected.Count()));
  // Each entry from First through Last inclusive is copied into the vector.
  for (int i = selected.First; i <= selected.Last; ++i) copies.push_back(*document_.entryAt(i));
  clipboard_.set(std::move(copies));
}

void ClipboardActions::remove(ImageRange selected) {
  if (document_.isBusy() || selected.First > selected.Last) return;
  document_.edit(std::make_unique<RemoveImagesCommand>(document_, selected.First, selected.Count(), tr("Delete")));
}

// A cut of empty cells still marks the library changed, as the command always has.
void ClipboardActions::cut(ImageRange selected) {
  if (document_.isBusy()) return;
  if (selected.First > selected.Last) {
    document_.markChanged();
    return;
  }
  // The copy comes first, so the clipboard holds the images before the command removes them.
  copy(selected);
  document_.edit(std::make_unique<RemoveImagesCommand>(document_, selected.First, selected.Count(), tr("Cut")));
}

void ClipboardActions::paste(int position) {
  if (document_.isBusy()) return;
  if (clipboard_.isEmpty()) {
    document_.markChanged();  // pasting nothing marks the library changed all the same
    return;
  }
  // Example: with 5 images, position 9 becomes 5 and the paste appends.
  const int at = std::min(position, document_.count());
  document_.edit(std::make_unique<InsertImagesCommand>(document_, at, clipboard_.entries(), tr("Paste")));
}

}  // namespace zil::ui
