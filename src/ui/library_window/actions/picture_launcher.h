#pragma once
// Opening a picture in another program, for editing it there: the program the user chose
// for this (a preference kept between runs), or the desktop's program for its kind of
// file when none is chosen. Behind an interface, so tests record what would be opened
// and never start a program.
#include <QCoreApplication>
#include <QString>

namespace zil::ui {

class PictureLauncher {
 public:
  virtual ~PictureLauncher() = default;
  // Starts the program on `file` without waiting for it. An empty result when it
  // started, else why it did not, as a sentence naming the program.
  virtual QString open(const QString& file) = 0;
};

// The launcher in use: the real one unless a test installed another.
PictureLauncher& Launcher();
// Installs `launcher` (not owned); null goes back to the real one.
void SetLauncher(PictureLauncher* launcher);

// The program that edits pictures, as the user typed it: a program's name or path,
// possibly followed by arguments; the picture's path is added as the last argument.
// Empty: the desktop's program for the kind of file.
QString ExternalEditorProgram();
void SetExternalEditorProgram(const QString& program);

}  // namespace zil::ui
