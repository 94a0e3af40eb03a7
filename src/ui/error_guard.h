#pragma once
// The one place where errors raised inside event handlers end: the handler stops and
// the application's error box shows the message.
#include <QApplication>
#include <QString>

namespace zil::ui {

// The text of the error box: the message with a full stop appended when its last
// character sorts after ".".
QString ErrorBoxText(const QString& message);

// Shows `message` in the application's error box.
void ShowErrorBox(const QString& message);

class TZilApplication : public QApplication {
 public:
  TZilApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace zil::ui
