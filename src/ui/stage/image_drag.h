#pragma once
// ImageDrag: one drag of an image on the stage. Each move sets the image's offsets to
// where it began plus the distance dragged, through its document, as one "Move image"
// step however many moves there are; cancelling puts it back and leaves no step. A
// change of the document from elsewhere during the drag ends it where it is.
#include <QPoint>
#include <QtGlobal>

namespace zil::ui {

class LibraryDocument;

class ImageDrag {
 public:
  // Takes hold of image `index` of `document` where it lies now; false (and nothing
  // held) when there is no such image or the document takes no edits now.
  bool begin(LibraryDocument* document, int index);
  bool isActive() const { return document_ != nullptr; }
  // The image lies `delta` image pixels from where it began (each offset kept within
  // its 16 bits).
  void moveTo(QPoint delta);
  // The drag ends where it is.
  void end();
  // The image goes back where it began; the drag leaves no step.
  void cancel();

 private:
  void place(QPoint offsets);

  LibraryDocument* document_ = nullptr;
  int index_ = -1;
  QPoint start_;
  quint64 revision_ = 0;  // the document's revision after the drag's last move
  quint64 number_ = 0;
};

}  // namespace zil::ui
