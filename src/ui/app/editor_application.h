#pragma once
// The editor's application object: it puts the user's language and the message of running
// out of memory in place before any window makes a text, and reports an error that ends
// an event handler instead of letting it end the program.
#include <QApplication>

namespace zil::ui {

class EditorApplication : public QApplication {
 public:
  EditorApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;

  // The application's name, version, icon and desktop entry.
  static void DescribeApplication();
};

}  // namespace zil::ui
