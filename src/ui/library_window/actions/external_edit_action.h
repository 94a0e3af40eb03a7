#pragma once
// ExternalEditAction: a list window's images being edited in other programs. Editing an
// image writes it to a file of its own, opens that with the program the user chose for
// it (ExternalEditorProgram, asked by chooseProgram) or the desktop's program for PNG
// files, and takes every save of it back as one step of the history (see
// ExternalEditSession). Several images may be edited at once; editing one that is already
// edited opens its file again. Every session ends when the user stops them, when the
// library goes (its window closes) or, with a message, when its image is removed.
#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <functional>
#include <vector>

namespace zil::ui {

class ExternalEditSession;
class LibraryDocument;

class ExternalEditAction : public QObject {
  Q_OBJECT

 public:
  ExternalEditAction(LibraryDocument& document, std::function<int()> transparentIndex, QObject* parent = nullptr);
  ~ExternalEditAction() override;

  // Starts editing image `index` (nothing past the last image or while a file job holds
  // the document), or opens its file again when it is edited already. A failure to
  // write the file or to start the program is reported and leaves no session.
  void edit(int index);
  // Ends every session; their files are removed.
  void stopAll();
  bool isEditing() const { return !sessions_.empty(); }
  // The images edited, in the order they were started.
  QList<int> editedImages() const;
  // The file of image `index`'s session; empty when it is not edited.
  QString editedFile(int index) const;
  // Asks for the program that edits images (empty: the desktop's) and keeps the answer.
  void chooseProgram();

  // "Editing externally: image 12" while images are edited; empty otherwise.
  QString stateText() const;

 signals:
  // Sessions began or ended, or their images moved.
  void editingChanged();

 private:
  ExternalEditSession* sessionOf(int index) const;
  void end(ExternalEditSession* session, const QString& message);

  LibraryDocument& document_;
  std::function<int()> transparentIndex_;
  std::vector<ExternalEditSession*> sessions_;  // children of this object
};

}  // namespace zil::ui
