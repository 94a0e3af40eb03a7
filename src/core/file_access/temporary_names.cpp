/*
 * Builds and takes apart the hidden names ".NAME.PID.XXXXXXXX.tmp" and ".bak" that stand beside a
 * file. MakeTemporaryName puts the process id and a fresh hexadecimal tag into the name;
 * ParseTemporaryName splits a name as listed in a folder into kind, owning name and pid, and
 * refuses anything off the pattern.
 */
#include "core/file_access/temporary_names.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <random>

#include "core/file_access/file_path.h"

namespace zil {

namespace {

constexpr std::string_view kTemporaryTag = ".tmp";
constexpr std::string_view kBackupTag = ".bak";
constexpr std::size_t kUniqueDigits = 8;

std::string_view TagOf(TemporaryKind kind) { return kind == TemporaryKind::Backup ? kBackupTag : kTemporaryTag; }

// Eight hexadecimal digits that differ from call to call and from process to process.
std::string UniqueTag() {
  static const unsigned seed = std::random_device{}();
  static std::atomic<unsigned> counter{0};
  char text[kUniqueDigits + 1];
  // The shared atomic counter makes successive calls in a process give different sums, and %08x
  // writes the kUniqueDigits digits the parser demands.
  std::snprintf(text, sizeof text, "%08x", seed + counter++ * 0x9E3779B9u);
  return text;
}

bool AllHexDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

std::string MakeTemporaryName(const std::string& path, TemporaryKind kind) {
  return JoinPath(FolderOf(path), "." + FileNameOf(path) + "." + std::to_string(::getpid()) + "." + UniqueTag() +
                                      std::string(TagOf(kind)));
}

std::optional<TemporaryNameParts> ParseTemporaryName(std::string_view name) {
  TemporaryNameParts parts;
  parts.Kind = name.ends_with(kBackupTag) ? TemporaryKind::Backup : TemporaryKind::Temporary;
  if (!name.starts_with('.') || !name.ends_with(TagOf(parts.Kind))) return std::nullopt;
  name.remove_suffix(TagOf(parts.Kind).size());
  const std::size_t tagDot = name.rfind('.');
  // Example: ".lib.zil.4321.0a1b2c3d.tmp" loses ".tmp", then "0a1b2c3d" after the last dot must be
  // eight hex digits.
  if (tagDot == std::string_view::npos || name.size() - tagDot - 1 != kUniqueDigits) return std::nullopt;
  if (!AllHexDigits(name.substr(tagDot + 1))) return std::nullopt;
  name = name.substr(0, tagDot);
  const std::size_t pidDot = name.rfind('.');
  if (pidDot == std::string_view::npos || pidDot == 0) return std::nullopt;
  const std::string_view digits = name.substr(pidDot + 1);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parts.Pid);
  // from_chars refuses '+' and trailing text; a pid of 0 or below is refused, since kill(pid, 0)
  // would then probe a process group.
  if (error != std::errc() || end != digits.data() + digits.size() || parts.Pid <= 0) return std::nullopt;
  parts.Owner = name.substr(1, pidDot - 1);
  // The pid is found from the right, so the owner ("lib.zil" in the example) may hold dots. An
  // empty owner, "." or ".." names no file.
  if (parts.Owner.empty() || parts.Owner == "." || parts.Owner == "..") return std::nullopt;
  return parts;
}

}  // namespace zil
