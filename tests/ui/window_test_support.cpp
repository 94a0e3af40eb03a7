#include "window_test_support.h"

#include <QDir>
#include <cstdlib>

namespace zil::ui::test {

TempDir::TempDir() {
  char pattern[] = "/tmp/ziledit-test-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = QString::fromLocal8Bit(made);
}

TempDir::~TempDir() { QDir(path_).removeRecursively(); }

}  // namespace zil::ui::test
