#pragma once
// What the stage keeps between runs, in the editor's settings (the user's
// configuration folder): the window's size and place, its zoom, and its marks.
#include <QByteArray>

namespace zil::ui {

struct StageSettings {
  QByteArray geometry;  // empty: the stage opens at its own size, where the system puts it
  int zoom = 0;         // 0: none kept; the stage opens fitted to the images
  bool everyBox = false;
  bool previewGuides = false;
};

StageSettings LoadStageSettings();
void SaveStageSettings(const StageSettings& settings);

}  // namespace zil::ui
