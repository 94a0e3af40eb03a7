#pragma once
// OffsetsTextActions: every image's offsets written to a text file ("INDEX PX PY" a
// line), and such a text read back onto the images it names as one step of the
// document's history. A text with a bad line is refused whole, the line named, and
// changes nothing. Neither acts while the document's worker runs.
#include <QCoreApplication>

namespace zil::ui {

class LibraryDocument;

class OffsetsTextActions {
  Q_DECLARE_TR_FUNCTIONS(OffsetsTextActions)

 public:
  explicit OffsetsTextActions(LibraryDocument& document) : document_(document) {}

  void exportOffsets();
  void importOffsets();

 private:
  LibraryDocument& document_;
};

}  // namespace zil::ui
