/*
 * Each range command is a check, a computation in the core, then at most one history step. acts()
 * refuses a busy document or an empty range (First greater than Last). The core function returns
 * the new offsets or throws Error, and only a non-empty result reaches document_.edit. The tools
 * that show a dialog check acts() before asking, so no dialog appears when nothing could happen,
 * and editOffsets checks again before computing.
 */
#include "ui/library_window/actions/range_tools.h"

#include <memory>

#include "core/edits/range_trim.h"
#include "core/support/error.h"
#include "ui/app/error_guard.h"
#include "ui/app/error_report.h"
#include "ui/app/user_dialogs.h"
#include "ui/document/commands/document_command.h"
#include "ui/document/commands/exchange_entries_command.h"
#include "ui/document/commands/range_offsets_command.h"
#include "ui/document/image_clipboard.h"
#include "ui/document/library_document.h"

namespace zil::ui {

bool RangeTools::acts(ImageRange selected) const { return !document_.isBusy() && selected.First <= selected.Last; }

template <typename Compute>
void RangeTools::editOffsets(ImageRange selected, const QString& action, Compute compute) {
  if (!acts(selected)) return;
  OffsetPairs offsets;
  try {
    // compute gets the same range; an Error thrown here leaves the document untouched.
    offsets = compute(selected);
  } catch (const Error& refused) {
    ReportFailure(refused);
    return;
  }
  // An empty result is not pushed as a step.
  if (offsets.empty()) return;
  // The new offsets are laid on the run starting at selected.First.
  document_.edit(std::make_unique<RangeOffsetsCommand>(document_, selected.First, std::move(offsets), action));
}

void RangeTools::shiftOffsets(ImageRange selected) {
  if (!acts(selected)) return;
  const auto shift = Dialogs().AskNumberPair({tr("Shift offsets"), tr("dx:"), tr("dy:"), 0, 0});
  if (!shift) return;
  // The lambda captures shift by reference; this is sound because editOffsets calls it before
  // shiftOffsets returns.
  editOffsets(selected, tr("Shift"), [&](ImageRange range) {
    return ShiftedOffsets(document_.library(), range, shift->first, shift->second);
  });
}

void RangeTools::setOffsets(ImageRange selected) {
  if (!acts(selected)) return;
  const ImageEntry* start = document_.entryAt(selected.First);
  // The dialog starts on the run's first image's current offsets.
  const auto offsets = Dialogs().AskNumberPair({tr("Set offsets"), tr("x:"), tr("y:"), start->PX, start->PY});
  if (!offsets) return;
  editOffsets(selected, tr("Set"), [&](ImageRange range) {
    return SetOffsets(document_.library(), range, offsets->first, offsets->second);
  });
}

void RangeTools::anchorOffsets(ImageRange selected, Anchor anchor) {
  editOffsets(selected, tr("Anchor"),
              [&](ImageRange range) { return AnchoredOffsets(document_.library(), range, anchor); });
}

void RangeTools::copyOffsets(ImageRange selected) {
  // Copying changes no image, so only an empty range stops it; a busy document does not.
  if (selected.First > selected.Last) return;
  clipboard_.setOffsets(OffsetsOf(document_.library(), selected));
}

void RangeTools::pasteOffsets(ImageRange selected, OffsetAxes axes) {
  // The step's name follows the axes: X gives "Paste X", Y gives "Paste Y", and any other value
  // gives "Paste".
  const QString action = axes == OffsetAxes::X ? tr("Paste X") : axes == OffsetAxes::Y ? tr("Paste Y") : tr("Paste");
  editOffsets(selected, action,
              [&](ImageRange range) { return PastedOffsets(document_.library(), range, clipboard_.offsets(), axes); });
}

void RangeTools::trim(ImageRange selected) {
  if (!acts(selected)) return;
  TrimResult trim;
  try {
    trim = TrimmedEntries(document_.library(), selected);
  } catch (const Error& refused) {
    ReportFailure(refused);
    return;
  }
  const int changed = static_cast<int>(trim.Changed.size());
  // Only the images the trim changed go into the exchange; with zero changed, no step is made.
  if (changed > 0) {
    document_.edit(std::make_unique<ExchangeEntriesCommand>(document_, std::move(trim.Changed), std::nullopt,
                                                            ExchangeEntriesCommand::trimText(changed)));
  }
  // The count and the bytes saved are reported even when both are zero.
  Dialogs().ShowMessage(tr("Trimmed %1, %2 bytes saved.").arg(ImageCountText(changed)).arg(trim.BytesSaved));
}

}  // namespace zil::ui
