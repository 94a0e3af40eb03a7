#pragma once
// LibraryOpener: New, Open and restore put a library into the first free slot. Libraries
// dropped on the main window, or named on the command line, open one after the other,
// each once the one before has loaded or been refused; once every slot is taken, one
// message names the paths left unopened.
#include <QObject>
#include <QString>
#include <QStringList>

#include "ui/main_window/slot_model.h"
#include "ui/recovery/recovery_restore.h"

namespace zil::ui {

class LibraryWindow;

class LibraryOpener : public QObject, public RecoveredLibraryOpener {
  Q_OBJECT

 public:
  // Opens into the free windows of `slotModel`, which must outlive the opener.
  explicit LibraryOpener(SlotModel<LibraryWindow>& slotModel, QObject* parent = nullptr);

  void newLibrary();
  // Asks for a library file (a typed name may leave out ".ZIL") and opens it.
  void chooseLibrary();
  // Opens the library at `path` in the first free slot: the window shows at once and
  // the file loads on the worker (a file that is refused leaves the window open and
  // empty, and the error box says why). False when no slot is free (a message says so).
  bool openLibrary(const QString& path);
  // openLibrary for each path in order, each once the one before has loaded.
  void openLibraries(const QStringList& paths);
  bool hasFreeSlot() const override;
  LibraryDocument* openRecovered(RecoverySnapshot snapshot) override;

  // True while a library is read, saved or imported, or more wait to be opened.
  bool isBusy() const;
  // The editor closes: libraries still waiting are not opened any more.
  void dropQueue();

 signals:
  // A slot's window now shows a library (or starts loading one).
  void libraryShown();
  // New, Open or a restore ended: the Edit selector goes to slot 0 at least.
  void commandEnded();

 private:
  void openNextQueued();

  SlotModel<LibraryWindow>& slots_;
  QStringList openQueue_;
  LibraryWindow* queuedLoad_ = nullptr;
};

}  // namespace zil::ui
