/*
 * Gives the window tests a throwaway folder, made with mkdtemp under /tmp and removed with all its
 * contents when the TempDir dies. It also sends a drag-enter and then a drop event straight to a
 * widget, so drops are tested without a real drag; DropFiles turns local paths into file URLs
 * first.
 */
#include "ui/support/window_test_support.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <cstdlib>

namespace zil::ui::test {

TempDir::TempDir() {
  // mkdtemp replaces the trailing X's in place, so the pattern must be a writable array.
  char pattern[] = "/tmp/ziledit-test-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = QString::fromLocal8Bit(made);
}

TempDir::~TempDir() { QDir(path_).removeRecursively(); }

QString TempDir::Write(const QString& name, const QByteArray& bytes) const {
  const QString path = File(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write " + path.toStdString());
  }
  return path;
}

bool Drop(QWidget* target, const QList<QUrl>& urls) {
  QMimeData data;
  data.setUrls(urls);
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  // A target that refuses the drag never gets the drop, as with a real drag.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

bool DropFiles(QWidget* target, const QStringList& paths) {
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  return Drop(target, urls);
}

}  // namespace zil::ui::test
