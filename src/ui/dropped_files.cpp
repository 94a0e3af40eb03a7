/*
 * Turns dropped data into local file paths; one non-local URL or empty local path makes the whole
 * drop yield no paths, not just the local ones.
 */
#include "ui/dropped_files.h"

#include <QMimeData>
#include <QUrl>

namespace zil::ui {

QStringList DroppedFiles(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  QStringList paths;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile() || url.toLocalFile().isEmpty()) return {};
    paths << url.toLocalFile();
  }
  return paths;
}

}  // namespace zil::ui
