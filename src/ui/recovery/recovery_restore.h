#pragma once
// The start-up offer of work that editors left unsaved when they crashed or were killed.
#include <QString>
#include <vector>

#include "core/recovery/recovery_store.h"

namespace zil::ui {

class MainWindow;
class RecoveryManager;

// Takes over the recovery files of editors that are gone and, when there are any, asks
// once whether to restore them. Restored libraries open in free slots, unsaved, with the
// caption and file they had; declining deletes them. Files that cannot be read are named
// in one error box and left where they are; those that find no free slot are kept for
// the next start, which a message says.
void OfferRecoveredWork(RecoveryManager& manager, MainWindow& mainWindow);

// The question's text: each library's caption and time of last change (local time).
QString RestoreQuestion(const std::vector<RecoveryItem>& items);

}  // namespace zil::ui
