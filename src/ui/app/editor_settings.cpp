/*
 * Opens the per-user INI settings already inside `group`, so the caller's keys are read and
 * written relative to it.
 */
#include "ui/app/editor_settings.h"

namespace zil::ui {

std::unique_ptr<QSettings> OpenEditorSettings(const QString& group) {
  auto settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ziledit"),
                                              QStringLiteral("ziledit"));
  settings->beginGroup(group);
  return settings;
}

}  // namespace zil::ui
