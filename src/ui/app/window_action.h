#pragma once
// A shortcut of one window: an action under its object name whose keys work from every
// control of that window (not from the others), its handler guarded so that a failure
// ends in the error box.
#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QWidget>

#include "ui/app/error_guard.h"

namespace zil::ui {

template <typename Handler>
QAction* AddWindowAction(QWidget* window, const char* name, const QList<QKeySequence>& keys, Handler handler,
                         const QString& text = {}) {
  auto* action = new QAction(text, window);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcuts(keys);
  action->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(action, &QAction::triggered, window, Guarded(std::move(handler)));
  window->addAction(action);
  return action;
}

}  // namespace zil::ui
