/*
 * Works on paths as plain text without asking the file system, so a path need not exist and '.' or
 * '..' components are kept as written.
 */
#include "core/file_access/file_path.h"

namespace zil {

namespace {
constexpr std::string_view kNameSeparators = "/\\:";
}  // namespace

std::string BareFileName(std::string_view path) {
  const std::size_t cut = path.find_last_of(kNameSeparators);
  const std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::string(name);
  const std::string_view extension = name.substr(dot);
  // A name whose only dot is its first character, such as ".hidden", gives an empty result, since
  // the extension found is then the whole name.
  return std::string(name.substr(0, name.find(extension)));
}

std::string FolderPart(std::string_view path) {
  const std::size_t cut = path.find_last_of(kNameSeparators);
  return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

std::string IndexFilePath(std::string_view libraryPath) {
  // Example: "/libs/game.zil" gives "/libs/" + "game" + ".ZIX", that is "/libs/game.ZIX".
  return FolderPart(libraryPath) + BareFileName(libraryPath) + ".ZIX";
}

std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  // Example: "a/b/" gives "a/b", since the trailing slash is the last one.
  return std::string(path.substr(0, slash));
}

std::string FileNameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  // An empty folder returns `name` as it is rather than turning it into an absolute path with a
  // leading '/'.
  if (name.starts_with('/') || folder.empty()) return std::string(name);
  std::string joined(folder);
  if (!joined.ends_with('/')) joined += '/';
  joined += name;
  return joined;
}

}  // namespace zil
