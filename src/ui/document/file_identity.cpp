/*
 * Converts the QString path to a FileSystemPath and asks the core reader.
 */
#include "ui/document/file_identity.h"

#include "ui/document/library_files.h"

namespace zil::ui {

std::optional<FileIdentity> ReadFileIdentity(const QString& path) {
  return zil::ReadFileIdentity(FileSystemPath(path));
}

}  // namespace zil::ui
