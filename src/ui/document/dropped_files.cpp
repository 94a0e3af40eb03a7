#include "ui/document/dropped_files.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <string>
#include <vector>

#include "core/support/text_util.h"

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

// By file name first: a drop from a search result or several folders still goes in by
// the names the user sees; the folders decide only between equal names.
QStringList InNaturalOrder(QStringList paths) {
  struct Keyed {
    std::string name;
    std::string path;
    QString original;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(static_cast<std::size_t>(paths.size()));
  for (const QString& path : paths)
    keyed.push_back({QFileInfo(path).fileName().toStdString(), path.toStdString(), path});
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (NaturalLess(a.name, b.name)) return true;
    if (NaturalLess(b.name, a.name)) return false;
    return NaturalLess(a.path, b.path);
  });
  paths.clear();
  for (const Keyed& k : keyed) paths << k.original;
  return paths;
}

}  // namespace zil::ui
