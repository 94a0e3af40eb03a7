/*
 * Flips the selected images as one step of the history, labelled with the count of images that
 * FlippedEntries returns.
 */
#include "ui/library_window/actions/flip_action.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/support/error.h"
#include "ui/app/error_report.h"
#include "ui/document/commands/document_command.h"
#include "ui/document/commands/exchange_entries_command.h"
#include "ui/document/library_document.h"

namespace zil::ui {

void FlipAction::flip(ImageRange selected, FlipAxis axis) {
  // Nothing is done while the document is busy or when the range is empty (First greater than
  // Last).
  if (document_.isBusy() || selected.First > selected.Last) return;
  std::vector<PlacedEntry> flipped;
  try {
    flipped = FlippedEntries(document_.library(), selected, axis);
  } catch (const Error& refused) {
    ReportFailure(refused);
    return;
  }
  const QString count = ImageCountText(static_cast<int>(flipped.size()));
  const QString text =
      axis == FlipAxis::Horizontal ? tr("Flip %1 horizontally").arg(count) : tr("Flip %1 vertically").arg(count);
  // std::nullopt leaves the palette unchanged; only the entries are exchanged.
  document_.edit(std::make_unique<ExchangeEntriesCommand>(document_, std::move(flipped), std::nullopt, text));
}

}  // namespace zil::ui
