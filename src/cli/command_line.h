#pragma once
// What every subcommand of `zil` is given, and how it refuses a wrong use: the words
// after the command's name, and CommandError with what is wrong about them.
#include <stdexcept>
#include <string>
#include <vector>

namespace zil::cli {

class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using Arguments = std::vector<std::string>;

}  // namespace zil::cli
