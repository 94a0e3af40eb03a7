#pragma once
// The subcommands of `zil`. On failure each throws CommandError (a wrong use of the
// command) or the core's zil::Error, both with one line for the user.
#include "cli/command_line.h"

namespace zil::cli {

void CommandNew(const Arguments& args);
void CommandInfo(const Arguments& args);
void CommandAdd(const Arguments& args);
void CommandReplace(const Arguments& args);
void CommandPalette(const Arguments& args);
void CommandRemap(const Arguments& args);
void CommandCopy(const Arguments& args);
void CommandExport(const Arguments& args);
void CommandOffsets(const Arguments& args);
void CommandTrim(const Arguments& args);
void CommandFlip(const Arguments& args);
void CommandGif(const Arguments& args);
void CommandSheet(const Arguments& args);

}  // namespace zil::cli
