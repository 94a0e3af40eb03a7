#pragma once
// Whether a key is one of a window's shortcuts. Text boxes claim their editing keys
// (Ctrl+Z, Ctrl+X, ...) before shortcuts are looked up; a control that leaves the claim
// unmade for the window's own shortcuts lets them run from it as from every control.
#include <QKeySequence>

class QWidget;

namespace zil::ui {

// True when an enabled action of `window` (its own or one of its children's, other than
// those of a single widget) has `keys` as a shortcut.
bool IsWindowShortcut(const QWidget& window, const QKeySequence& keys);

}  // namespace zil::ui
