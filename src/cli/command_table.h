#pragma once
// Every command of `zil` in one table: its name, how it is called, what it does and the
// function that does it. The overview, each command's help and the usage line printed on
// a wrong use all come from here, so they cannot drift apart from what runs.
#include <span>
#include <string_view>

#include "cli/commands.h"

namespace zil::cli {

struct CommandEntry {
  const char* Name;
  // The forms the command is called in, one per line, each starting with "zil NAME".
  const char* Synopsis;
  // What each form does, one line per form, for the overview.
  const char* Summary;
  // What `zil help NAME` prints after the synopsis: what the command does, its options
  // and notes, already wrapped.
  const char* Details;
  void (*Run)(const Arguments& args);
};

std::span<const CommandEntry> CommandTable();

// The entry named `name`, or nullptr.
const CommandEntry* FindCommand(std::string_view name);

}  // namespace zil::cli
