/*
 * Qt-side wrappers over the core readers and writers for libraries, bitmaps and palettes; each
 * turns a QString path into a file-system path with FileSystemPath and forwards it to the core
 * call. Library reads and writes report failure as false plus a reason decoded from UTF-8. Picture
 * reads let exceptions through, with the file named in each message.
 */
#include "ui/library_files.h"

#include <QFile>
#include <stdexcept>

#include "core/bitmap_import.h"
#include "core/library_file.h"
#include "core/palette_text.h"

namespace zil::ui {

std::string FileSystemPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

bool ReadLibraryFile(const QString& path, ImageLibrary& into, ProgressHooks* progress, QString& reason) {
  std::string why;
  // On success `reason` is left as the caller passed it in; it is written only on failure.
  if (LoadLibrary(FileSystemPath(path), into, progress, why)) return true;
  reason = QString::fromUtf8(why.c_str());
  return false;
}

bool WriteLibraryFile(const QString& path, const ImageLibrary& library, QString& reason) {
  std::string why;
  if (SaveLibrary(FileSystemPath(path), library, why)) return true;
  reason = QString::fromUtf8(why.c_str());
  return false;
}

bool ReadPictureFile(ImageLibrary& into, const QString& path, int transparentIndex) {
  try {
    return ImportBitmapFile(into, FileSystemPath(path), transparentIndex);
  } catch (const std::exception& error) {
    // The reader's messages mostly name the file already; the others get its name.
    const QString message = QString::fromUtf8(error.what());
    // Example: an error "bad header" from a.bmp is rethrown as "a.bmp: bad header", while one
    // whose text already contains a.bmp is rethrown unchanged.
    if (message.contains(path)) throw;
    throw std::runtime_error(QStringLiteral("%1: %2").arg(path, message).toStdString());
  }
}

bool ReadPaletteFile(const QString& path, PaletteBytes& palette) {
  return LoadPaletteText(FileSystemPath(path), palette);
}

}  // namespace zil::ui
