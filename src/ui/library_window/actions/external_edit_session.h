#pragma once
// ExternalEditSession: one image being edited in another program. The image is written
// as an indexed PNG (the library's palette, index 0 transparent, the offsets in a grAb
// chunk) into a folder of the session's own, named after the library and the image, and
// the file is watched: every time the other program saves it, the image is replaced
// from it as Replace… replaces an image, one step of the history each. The folder goes
// with the session.
//
// The file's offsets: the image keeps its own, unless the file's grAb chunk differs from
// the one it held when last written or read, which means the other program moved the
// origin on purpose; a grAb merely carried along leaves offsets set here meanwhile alone.
//
// A save is read once the notices of the file have been quiet for a moment (a program
// may write a file in several pieces, or write a new one and rename it over the old).
// A content already read or written does nothing. One that does not read as a picture
// is given one more moment, in case it was caught half-written; when it is the same then,
// one message names the file and the reason and nothing changes. While a file job holds
// the document the save waits for it.
//
// The session follows its image when images are inserted or removed before it, and ends
// (ended) when the image itself is removed or the library is replaced.
#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <optional>
#include <utility>

namespace zil::ui {

class LibraryDocument;

class ExternalEditSession : public QObject {
  Q_OBJECT

 public:
  // Writes image `index` (which must have pixels) of `document`; file names start with
  // `libraryName`. Paletted pictures read back use the transparent index `transparentIndex`
  // gives then. Throws zil::Error naming what failed when the file cannot be written.
  ExternalEditSession(LibraryDocument& document, int index, const QString& libraryName,
                      std::function<int()> transparentIndex, QObject* parent = nullptr);
  ~ExternalEditSession() override;

  // The image edited, where it is now.
  int index() const { return index_; }
  // The PNG file the other program edits.
  const QString& filePath() const { return filePath_; }

  // Ends the session now: nothing more is read and its folder goes. The object itself
  // may still be on the stack (its message box runs events), so it is deleted later.
  void close();

  // How long the notices of a save must be quiet before it is read.
  static constexpr int kQuietMilliseconds = 250;

 signals:
  // The image left the library: the session is over. `message` says so to the user
  // (empty when the library itself went, as when its window closes).
  void ended(const QString& message);
  // The image is now at another index.
  void moved();

 private:
  void watchFile();
  void noticeChange();
  void readBack();
  void report(const QString& reason);
  void followInserted(int first, int count);
  void followRemoved(int first, int count);

  LibraryDocument& document_;
  int index_;
  std::function<int()> transparentIndex_;
  QTemporaryDir folder_;
  QString filePath_;
  QFileSystemWatcher watcher_;
  QTimer quiet_;
  QByteArray lastDigest_;       // the content last written or read
  QByteArray unsettledDigest_;  // a content that did not read, given one more moment
  // The grAb offsets (PX, PY) of the content last written or read; none without a chunk.
  std::optional<std::pair<int, int>> lastFileOffsets_;
  bool waitingForDocument_ = false;  // a save came while a file job held the document
  bool reporting_ = false;           // a message box is up
  bool over_ = false;
};

}  // namespace zil::ui
