/*
 * Fills a FileIdentity from one stat(2) of the path, links followed, so two readings compare equal
 * only when size, modification time to the nanosecond, device and inode all match.
 */
#include "core/file_access/file_identity.h"

#include <sys/stat.h>

namespace zil {

std::optional<FileIdentity> ReadFileIdentity(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  FileIdentity identity;
  identity.Size = static_cast<std::int64_t>(status.st_size);
  identity.ModifiedSeconds = static_cast<std::int64_t>(status.st_mtim.tv_sec);
  identity.ModifiedNanoseconds = static_cast<std::int64_t>(status.st_mtim.tv_nsec);
  identity.Device = static_cast<std::uint64_t>(status.st_dev);
  identity.Inode = static_cast<std::uint64_t>(status.st_ino);
  return identity;
}

}  // namespace zil
