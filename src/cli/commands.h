#pragma once
// The subcommands of `zil`. On failure each throws CommandError (a wrong use of the
// command) or the core's zil::Error, both with one line for the user.
#include <stdexcept>
#include <string>
#include <vector>

namespace zil::cli {

class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using Arguments = std::vector<std::string>;

void CommandNew(const Arguments& args);
void CommandInfo(const Arguments& args);
void CommandAdd(const Arguments& args);
void CommandPalette(const Arguments& args);
void CommandRemap(const Arguments& args);
void CommandCopy(const Arguments& args);
void CommandExport(const Arguments& args);
void CommandOffsets(const Arguments& args);
void CommandTrim(const Arguments& args);
void CommandGif(const Arguments& args);
void CommandSheet(const Arguments& args);

}  // namespace zil::cli
