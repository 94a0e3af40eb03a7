#pragma once
// The names of the temporary and backup files that a safe write (AtomicFile) keeps beside
// its target: ".NAME.PID.XXXXXXXX.tmp" and ".NAME.PID.XXXXXXXX.bak", hidden, naming the
// file they belong to (NAME, in the same folder) and the process that made them (PID),
// with eight hexadecimal digits that keep two of them apart. The pid lets a later write
// tell the leftovers of a killed process from the files of one that still runs.
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace zil {

enum class TemporaryKind {
  Temporary,  // the new contents, before they are renamed over the target
  Backup,     // the previous file, kept until every file of a save is in place
};

// A fresh name of `kind` beside `path`, made by this process: its folder joined with
// ".NAME.PID.XXXXXXXX.tmp" (or .bak). Each call gives another one.
std::string MakeTemporaryName(const std::string& path, TemporaryKind kind);

// What a name made by MakeTemporaryName tells about its file.
struct TemporaryNameParts {
  std::string_view Owner;  // NAME: the file it belongs to, in the same folder
  pid_t Pid = 0;           // PID: the process that made it
  TemporaryKind Kind = TemporaryKind::Temporary;
};

// The parts of the file name `name` (no folder) when it is named like a temporary or
// backup file, else nothing. Owner points into `name`.
std::optional<TemporaryNameParts> ParseTemporaryName(std::string_view name);

}  // namespace zil
