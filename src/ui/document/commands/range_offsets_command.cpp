/*
 * Writes a list of offset pairs to consecutive images as one step. The constructor captures the
 * overwritten pairs, and revert restores them through the same setOffsetsRange call that apply
 * uses.
 */
#include "ui/document/commands/range_offsets_command.h"

#include <QCoreApplication>

#include "core/edits/image_range.h"
#include "ui/document/library_document.h"

namespace zil::ui {

RangeOffsetsCommand::RangeOffsetsCommand(LibraryDocument& document, int first, OffsetPairs offsets,
                                         const QString& action)
    : DocumentCommand(document), first_(first), after_(std::move(offsets)) {
  const int count = static_cast<int>(after_.size());
  // With first 4 and three pairs, the range is images 4 to 6.
  before_ = OffsetsOf(document.library(), ImageRange{first, first + count - 1});
  setText(QCoreApplication::translate("DocumentCommand", "%1 offsets of %2").arg(action, ImageCountText(count)));
}

// Takes both lists as given and reads nothing from the document, whose offsets may already be the
// new ones.
RangeOffsetsCommand::RangeOffsetsCommand(LibraryDocument& document, int first, OffsetPairs before, OffsetPairs after)
    : DocumentCommand(document), first_(first), before_(std::move(before)), after_(std::move(after)) {}

std::unique_ptr<HistoryStep> RangeOffsetsCommand::takeOver() {
  auto copy = std::unique_ptr<RangeOffsetsCommand>(
      new RangeOffsetsCommand(document(), first_, std::move(before_), std::move(after_)));
  // The private constructor sets no text, so the name is copied.
  copy->setText(text());
  return copy;
}

void RangeOffsetsCommand::apply() { document().setOffsetsRange(first_, after_); }

void RangeOffsetsCommand::revert() { document().setOffsetsRange(first_, before_); }

}  // namespace zil::ui
