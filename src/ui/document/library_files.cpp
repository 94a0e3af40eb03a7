/*
 * Wraps the core's library, picture and palette readers and writers for the editor. Each one turns
 * the editor's path into the file system's spelling with FileSystemPath, calls the core function
 * and converts its failure into what the windows use: false with a reason string, or a
 * runtime_error naming the file. Library errors give only their reason. Picture errors other than
 * a missing file or exhausted memory are raised again with the path added.
 */
#include "ui/document/library_files.h"

#include <QFile>
#include <new>
#include <stdexcept>

#include "core/formats/library/library_file.h"
#include "core/formats/palette/palette_file.h"
#include "core/formats/sprite_sheet/sprite_sheet.h"
#include "core/import_export/bitmap_import.h"
#include "ui/app/core_messages.h"

namespace zil::ui {

std::string FileSystemPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The readers' messages mostly name the file already; the others get its name.
std::runtime_error NamedFailure(const QString& path, const std::exception& error) {
  // The message text is searched for the path as given; if it is already there the message passes
  // unchanged, otherwise it becomes "path: message".
  const QString message = QString::fromUtf8(error.what());
  if (message.contains(path)) return std::runtime_error(error.what());
  return std::runtime_error(QStringLiteral("%1: %2").arg(path, message).toStdString());
}

// The windows show the path themselves, so they take the library error's reason alone.
bool ReadLibraryFile(const QString& path, ImageLibrary& into, ProgressHooks* progress, QString& reason) {
  try {
    LoadLibrary(FileSystemPath(path), into, progress);
    return true;
  } catch (const LibraryFileError& error) {
    reason = QString::fromUtf8(error.Reason().c_str());
    return false;
  }
}

bool WriteLibraryFile(const QString& path, const ImageLibrary& library, QString& reason) {
  try {
    SaveLibrary(FileSystemPath(path), library);
    return true;
  } catch (const LibraryFileError& error) {
    reason = QString::fromUtf8(error.Reason().c_str());
    return false;
  }
}

PictureFile ReadPictureFile(ImageLibrary& into, const QString& path, int transparentIndex, std::uint64_t fileEnd) {
  try {
    const bool sheet = ImportPictureOrSheet(into, FileSystemPath(path), transparentIndex, fileEnd);
    return sheet ? PictureFile::SpriteSheet : PictureFile::Picture;
  } catch (const MissingFileError&) {
    return PictureFile::Missing;
  } catch (const std::bad_alloc&) {
    throw;  // reported as it is, with no message built for it
  } catch (const std::exception& error) {
    throw NamedFailure(path, error);
  }
}

bool ReadPaletteFile(const QString& path, PaletteBytes& palette, QString& reason, QString& note) {
  try {
    // Only zil::Error failures become a reason; any other exception leaves this function
    // unchanged.
    note = QString::fromUtf8(LoadPaletteFile(FileSystemPath(path), palette).c_str());
    return true;
  } catch (const zil::Error& error) {
    reason = CoreMessageText(error);
    return false;
  }
}

}  // namespace zil::ui
