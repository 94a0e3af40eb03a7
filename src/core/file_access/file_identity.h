#pragma once
// What tells one version of a file from another without reading it: its size, its
// modification time to the nanosecond and the file system's number for it. A program
// that rewrites the file, or replaces it by renaming another over it, changes one.
#include <cstdint>
#include <optional>
#include <string>

namespace zil {

struct FileIdentity {
  std::int64_t Size = 0;
  std::int64_t ModifiedSeconds = 0;
  std::int64_t ModifiedNanoseconds = 0;
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;

  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at `path` (links followed); nothing when no file is there or
// it cannot be examined.
std::optional<FileIdentity> ReadFileIdentity(const std::string& path);

}  // namespace zil
