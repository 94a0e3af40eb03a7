#pragma once
// The editor's one settings file: ziledit/ziledit.ini in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config). Each window or preference keeps its keys in a
// group of its own.
#include <QSettings>
#include <QString>
#include <memory>

namespace zil::ui {

std::unique_ptr<QSettings> OpenEditorSettings(const QString& group);

}  // namespace zil::ui
