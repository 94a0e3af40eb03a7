#pragma once
// What `zil` prints about its own use: the overview of every command, one command's full
// help, and the usage lines that follow a wrong use.
#include <cstdio>

#include "cli/command_table.h"

namespace zil::cli {

// Every command with its synopsis and a one-line summary.
void PrintOverview(std::FILE* out);

// The command's synopsis, what it does, its options and the exit statuses.
void PrintCommandHelp(const CommandEntry& command, std::FILE* out);

// After a wrong use of the program itself: how it is called and where to read more.
void PrintProgramUsage(std::FILE* out);

// After a wrong use of `command`: its synopsis and where its help is.
void PrintCommandUsage(const CommandEntry& command, std::FILE* out);

}  // namespace zil::cli
