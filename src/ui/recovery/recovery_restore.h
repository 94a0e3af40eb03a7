#pragma once
// The start-up offer of work that editors left unsaved when they crashed or were killed.
#include <QString>
#include <vector>

#include "core/recovery/recovery_store.h"

namespace zil::ui {

class LibraryDocument;
class RecoveryManager;

// Where restored libraries open: the free slots of the editor.
class RecoveredLibraryOpener {
 public:
  virtual ~RecoveredLibraryOpener() = default;
  // True while a slot is free for one more library.
  virtual bool hasFreeSlot() const = 0;
  // Shows `snapshot` in the first free slot, unsaved, with the caption and file it had;
  // its document, or null when no slot is free.
  virtual LibraryDocument* openRecovered(RecoverySnapshot snapshot) = 0;
};

// Takes over the recovery files of editors that are gone and, when there are any, asks
// once whether to restore them. Restored libraries open in free slots, unsaved, with the
// caption and file they had; declining deletes them. Files that cannot be read are listed
// too: declining deletes them as well, restoring names them in one error box and leaves
// them for a later start. Those that find no free slot are kept for the next start, which
// a message says.
void OfferRecoveredWork(RecoveryManager& manager, RecoveredLibraryOpener& opener);

// The question's text: each library's caption and time of last change (local time), then
// each damaged file's name.
QString RestoreQuestion(const std::vector<RecoveryItem>& items, const std::vector<RecoveryItem>& damaged = {});

}  // namespace zil::ui
