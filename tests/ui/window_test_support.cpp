/*
 * Creates a uniquely named folder under /tmp for one test, writes files into it, and deletes it
 * with all its contents when the TempDir is destroyed.
 */
#include "window_test_support.h"

#include <QDir>
#include <QFile>
#include <cstdlib>

namespace zil::ui::test {

TempDir::TempDir() {
  char pattern[] = "/tmp/ziledit-test-XXXXXX";
  // mkdtemp fills in the XXXXXX in place, so the pattern must be a writable array.
  const char* made = mkdtemp(pattern);
  if (made == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = QString::fromLocal8Bit(made);
}

TempDir::~TempDir() { QDir(path_).removeRecursively(); }

QString TempDir::Write(const QString& name, const QByteArray& bytes) const {
  const QString path = File(name);
  QFile file(path);
  // A short write counts as a failure too.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write " + path.toStdString());
  }
  return path;
}

}  // namespace zil::ui::test
