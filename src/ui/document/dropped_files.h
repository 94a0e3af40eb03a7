#pragma once
// Files dragged onto a window from a file manager.
#include <QStringList>

class QMimeData;

namespace zil::ui {

// The local paths of the dropped URLs, in the order the drag gave them. Empty when there
// are none or when any of them is not a local file, so such a drop is refused whole.
QStringList DroppedFiles(const QMimeData* data);

// `paths` in natural order of their file names (walk2 before walk10; see NaturalLess),
// the order in which a run of numbered pictures is meant to go in.
QStringList InNaturalOrder(QStringList paths);

}  // namespace zil::ui
