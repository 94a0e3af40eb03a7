#include "ui/document/file_identity.h"

#include <sys/stat.h>

#include "ui/document/library_files.h"

namespace zil::ui {

std::optional<FileIdentity> ReadFileIdentity(const QString& path) {
  struct stat status {};
  if (::stat(FileSystemPath(path).c_str(), &status) != 0) return std::nullopt;
  FileIdentity identity;
  identity.Size = static_cast<std::int64_t>(status.st_size);
  identity.ModifiedSeconds = static_cast<std::int64_t>(status.st_mtim.tv_sec);
  identity.ModifiedNanoseconds = static_cast<std::int64_t>(status.st_mtim.tv_nsec);
  identity.Device = static_cast<std::uint64_t>(status.st_dev);
  identity.Inode = static_cast<std::uint64_t>(status.st_ino);
  return identity;
}

}  // namespace zil::ui
