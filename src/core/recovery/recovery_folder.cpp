#include "core/recovery/recovery_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/support/error.h"

namespace zil {

namespace {

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

std::string HomeFolder(const char* home) {
  if (IsAbsolute(home)) return home;
  if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && IsAbsolute(user->pw_dir)) return user->pw_dir;
  throw Error("cannot find a folder for recovery files: neither XDG_STATE_HOME nor HOME names one");
}

}  // namespace

std::string RecoveryFolderPath(const char* stateHome, const char* home) {
  const std::string base = IsAbsolute(stateHome) ? std::string(stateHome) : HomeFolder(home) + "/.local/state";
  return base + "/ziledit/recovery";
}

std::string RecoveryFolderPath() { return RecoveryFolderPath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")); }

void MakePrivateFolder(const std::string& folder) {
  // Each folder on the way down, so that only the missing ones are made, all with 0700.
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    if (!part.empty() && part.back() != '/' && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
      throw Error("cannot create the folder " + part + ": " + std::strerror(errno));
    if (end == std::string::npos) break;
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) throw Error("cannot use the folder " + folder + ": " + std::strerror(errno));
  if (!S_ISDIR(info.st_mode)) throw Error("cannot use the folder " + folder + ": not a folder");
  // Another user who owns the folder, or may write into it, could plant or swap the files
  // the editor later offers to restore and saves over the user's libraries.
  if (info.st_uid != ::geteuid()) throw Error("cannot use the folder " + folder + ": it belongs to another user");
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    throw Error("cannot use the folder " + folder + ": other users may write into it");
}

}  // namespace zil
