/*
 * Reads and writes the stage's four kept values in the Stage group of the editor's settings; a
 * missing key gives an empty geometry, zoom 0 or false.
 */
#include "ui/stage/stage_settings.h"

#include <memory>

#include "ui/app/editor_settings.h"
#include "ui/stage/stage_viewport.h"

namespace zil::ui {

namespace {

// Each call opens its own settings object, freed when the caller's pointer goes out of scope.
std::unique_ptr<QSettings> StageGroup() { return OpenEditorSettings(QStringLiteral("Stage")); }

}  // namespace

StageSettings LoadStageSettings() {
  const std::unique_ptr<QSettings> settings = StageGroup();
  StageSettings stage;
  stage.geometry = settings->value(QStringLiteral("geometry")).toByteArray();
  const int zoom = settings->value(QStringLiteral("zoom"), 0).toInt();
  // A zoom out of range (an edited file) counts as none kept.
  stage.zoom = zoom >= StageViewport::kMinZoom && zoom <= StageViewport::kMaxZoom ? zoom : 0;
  stage.everyBox = settings->value(QStringLiteral("everyBox"), false).toBool();
  stage.previewGuides = settings->value(QStringLiteral("previewGuides"), false).toBool();
  return stage;
}

void SaveStageSettings(const StageSettings& stage) {
  const std::unique_ptr<QSettings> settings = StageGroup();
  settings->setValue(QStringLiteral("geometry"), stage.geometry);
  // A zoom of 0 is written as it is and loads back as none kept.
  settings->setValue(QStringLiteral("zoom"), stage.zoom);
  settings->setValue(QStringLiteral("everyBox"), stage.everyBox);
  settings->setValue(QStringLiteral("previewGuides"), stage.previewGuides);
}

}  // namespace zil::ui
