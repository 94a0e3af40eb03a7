#include "ui/library_window/actions/external_edit_session.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/edits/replace_images.h"
#include "core/file_access/atomic_file.h"
#include "core/formats/bitmap/bitmap_reader.h"
#include "core/formats/bitmap/graphic_errors.h"
#include "core/formats/png/png_file.h"
#include "core/import_export/bitmap_import.h"
#include "core/support/error.h"
#include "ui/app/error_report.h"
#include "ui/document/commands/exchange_entries_command.h"
#include "ui/document/library_document.h"
#include "ui/document/library_files.h"

namespace zil::ui {

namespace {

// A content that did not read is looked at once more after this long.
constexpr int kSettleMilliseconds = 600;

QByteArray DigestOf(std::span<const std::uint8_t> bytes) {
  return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                  QCryptographicHash::Sha256);
}

// The characters of a library's name a file name keeps: a file name holds 255 bytes at
// most, and 60 characters take 180 bytes at most.
constexpr qsizetype kNameCharacters = 60;

// "dragon-00012.png": the library's name and the image's index, so the other program's
// window says what it edits. The name goes in as it is (a "%1" in it stays), cut short
// between characters when long.
QString PictureName(QString libraryName, int index) {
  if (libraryName.size() > kNameCharacters) {
    libraryName.truncate(kNameCharacters);
    if (libraryName.back().isHighSurrogate()) libraryName.chop(1);
  }
  return QStringLiteral("%1-%2.png").arg(libraryName, QStringLiteral("%1").arg(index, 5, 10, QLatin1Char('0')));
}

bool SameImage(const ImageEntry& a, const ImageEntry& b) {
  return a.Width == b.Width && a.Height == b.Height && a.PX == b.PX && a.PY == b.PY &&
         a.Pixels.size() == b.Pixels.size() &&
         (a.Pixels.size() == 0 || std::memcmp(a.Pixels.data(), b.Pixels.data(), a.Pixels.size()) == 0);
}

}  // namespace

ExternalEditSession::ExternalEditSession(LibraryDocument& document, int index, const QString& libraryName,
                                         std::function<int()> transparentIndex, QObject* parent)
    : QObject(parent),
      document_(document),
      index_(index),
      transparentIndex_(std::move(transparentIndex)),
      folder_(QDir::tempPath() + QStringLiteral("/ziledit-edit-XXXXXX")) {
  if (!folder_.isValid()) throw Error("cannot create a temporary folder: " + folder_.errorString().toStdString());
  filePath_ = folder_.filePath(PictureName(libraryName, index));
  const ImageEntry& entry = *document_.entryAt(index);
  const PngGrab grab{-std::int32_t{entry.PX}, -std::int32_t{entry.PY}};
  const std::vector<std::uint8_t> bytes =
      EncodePng8(entry.Width, entry.Height, entry.Pixels.data(), RowStride(entry.Width), document_.palette(), grab);
  const std::string path = FileSystemPath(filePath_);
  if (bytes.empty()) throw Error(path + ": the picture cannot be stored as a PNG file");
  WriteFileAtomically(path, bytes);
  lastDigest_ = DigestOf(bytes);
  lastFileOffsets_ = std::pair<int, int>(entry.PX, entry.PY);

  quiet_.setSingleShot(true);
  quiet_.setInterval(kQuietMilliseconds);
  connect(&quiet_, &QTimer::timeout, this, &ExternalEditSession::readBack);
  // Programs that save by renaming a new file over the old one make the watcher forget
  // the file; the folder's notices bring it back.
  watcher_.addPath(folder_.path());
  watchFile();
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &ExternalEditSession::noticeChange);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &ExternalEditSession::noticeChange);
  connect(&document_, &LibraryDocument::entriesInserted, this, &ExternalEditSession::followInserted);
  connect(&document_, &LibraryDocument::entriesRemoved, this, &ExternalEditSession::followRemoved);
  connect(&document_, &LibraryDocument::libraryReset, this, [this] {
    over_ = true;
    emit ended(QString());
  });
  connect(&document_, &LibraryDocument::busyChanged, this, [this](bool busy) {
    if (!busy && std::exchange(waitingForDocument_, false)) quiet_.start(0);
  });
}

ExternalEditSession::~ExternalEditSession() = default;

void ExternalEditSession::close() {
  over_ = true;
  quiet_.stop();
  watcher_.disconnect(this);
  folder_.remove();
  deleteLater();
}

void ExternalEditSession::watchFile() {
  if (!watcher_.files().contains(filePath_) && QFileInfo::exists(filePath_)) watcher_.addPath(filePath_);
}

void ExternalEditSession::noticeChange() {
  if (over_) return;
  watchFile();
  quiet_.start(kQuietMilliseconds);
}

void ExternalEditSession::readBack() {
  if (over_) return;
  if (reporting_) {
    // Looked at again once the message box is gone.
    quiet_.start(kQuietMilliseconds);
    return;
  }
  if (document_.isBusy()) {
    waitingForDocument_ = true;
    return;
  }
  const std::string path = FileSystemPath(filePath_);
  QByteArray digest;
  std::optional<ImportedPicture::Offsets> fileOffsets;
  std::optional<ImageReplacement> replacement;
  try {
    FileBytes bytes;
    try {
      bytes = ReadWholeFile(path);
    } catch (const FileOpenError& failure) {
      // Gone for now, as while a program renames its new file into place: the folder's
      // notice of its return brings it back here.
      if (failure.Code == ENOENT) return;
      // Code 0: something else stands there (a folder, a named pipe), never opened.
      throw Error(path + ": " + (failure.Code != 0 ? std::strerror(failure.Code) : "not a regular file"));
    } catch (const OutOfResourcesError&) {
      throw Error(path + ": the file is too large to be read as a picture");
    } catch (const GraphicError& failure) {
      throw Error(path + ": " + failure.what());
    }
    digest = DigestOf(bytes);
    if (digest == lastDigest_) return;
    // The readers' own words for a file of another kind say little ("DIB is invalid").
    if (!HasPngSignature(bytes) && !(bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M')) {
      throw Error(path + (bytes.empty() ? ": the file is empty" : ": not a PNG file"));
    }
    const std::string paths[] = {path};
    replacement = ReplacedImages(document_.library(), index_, paths, [&](ImageLibrary& scratch, const std::string&) {
      try {
        fileOffsets = ImportPictureBytes(scratch, bytes, path, transparentIndex_());
      } catch (const GraphicError& failure) {
        // The bitmap reader's fixed messages do not name the file.
        throw Error(path + ": " + failure.what());
      }
    });
  } catch (const std::exception& failure) {
    // A file that cannot be read at all counts as the same content while its fault stays.
    if (digest.isEmpty()) digest = QCryptographicHash::hash(failure.what(), QCryptographicHash::Sha256);
    if (digest != unsettledDigest_) {
      // Perhaps caught half-written: looked at once more before anything is said.
      unsettledDigest_ = digest;
      quiet_.start(kSettleMilliseconds);
      return;
    }
    lastDigest_ = digest;
    unsettledDigest_.clear();
    report(QString::fromUtf8(failure.what()));
    return;
  }
  lastDigest_ = digest;
  unsettledDigest_.clear();

  PlacedEntry& placed = replacement->Changed.front();
  std::optional<std::pair<int, int>> offsets;
  if (fileOffsets) offsets = std::pair<int, int>(fileOffsets->PX, fileOffsets->PY);
  if (offsets && offsets != lastFileOffsets_) {
    placed.Entry.PX = static_cast<std::int16_t>(offsets->first);
    placed.Entry.PY = static_cast<std::int16_t>(offsets->second);
  }
  lastFileOffsets_ = offsets;
  const bool samePalette = replacement->Palette == document_.palette();
  if (samePalette && SameImage(placed.Entry, *document_.entryAt(index_))) return;
  std::optional<PaletteBytes> palette;
  if (!samePalette) palette = replacement->Palette;
  document_.edit(std::make_unique<ExchangeEntriesCommand>(document_, std::move(replacement->Changed), palette,
                                                          tr("Edit image %1 externally").arg(index_)));
}

void ExternalEditSession::report(const QString& reason) {
  reporting_ = true;
  // The box runs events: the session may end and go while it is up.
  const QPointer<ExternalEditSession> alive(this);
  ReportFailure(tr("Image %1 was not replaced from the edited file: %2").arg(index_).arg(reason));
  if (alive) reporting_ = false;
}

void ExternalEditSession::followInserted(int first, int count) {
  if (over_ || first > index_) return;
  index_ += count;
  emit moved();
}

void ExternalEditSession::followRemoved(int first, int count) {
  if (over_ || first > index_) return;
  if (index_ >= first + count) {
    index_ -= count;
    emit moved();
    return;
  }
  over_ = true;
  quiet_.stop();
  emit ended(tr("Image %1 was removed, so it is no longer edited in another program.").arg(index_));
}

}  // namespace zil::ui
