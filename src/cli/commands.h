#pragma once
// The subcommands of `zil`. Each throws CommandError with one line for the user on failure.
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
void CommandCopy(const Arguments& args);
void CommandExport(const Arguments& args);

}  // namespace zil::cli
