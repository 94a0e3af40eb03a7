/*
 * Collects the window's own actions and those of all its descendant objects, and reports whether
 * an enabled one that is not limited to a single widget has the given key sequence.
 */
#include "ui/widgets/window_shortcuts.h"

#include <QAction>
#include <QList>
#include <QWidget>

namespace zil::ui {

bool IsWindowShortcut(const QWidget& window, const QKeySequence& keys) {
  QList<QAction*> actions = window.actions();
  actions += window.findChildren<QAction*>();
  for (const QAction* action : actions) {
    if (!action->isEnabled() || action->shortcutContext() == Qt::WidgetShortcut) continue;
    if (action->shortcuts().contains(keys)) return true;
  }
  return false;
}

}  // namespace zil::ui
