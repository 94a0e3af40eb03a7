#pragma once
// The one application object of the benchmarks that need Qt: a widget application on the
// offscreen platform, so the window benchmarks and the document benchmarks can run in
// any order in one program. Made once and never destroyed: tearing Qt down among the
// program's static destructors would outlive parts it needs.
#include <QApplication>

namespace zil::bench {

inline void EnsureApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "zil-bench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

}  // namespace zil::bench
