// zil: the library work of the editor, for scripts and asset pipelines.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "cli/command_table.h"
#include "cli/commands.h"
#include "cli/help_text.h"
#include "cli/library_saving.h"
#include "core/support/memory_tuning.h"
#include "core/support/version.h"

namespace {

using zil::cli::Arguments;
using zil::cli::CommandEntry;

// Scripts tell a wrong call, which retrying cannot mend, from work that failed.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kWrongUse = 2;

bool IsHelpOption(const std::string& word) { return word == "--help" || word == "-h"; }

// Whatever was printed reaches its reader, or the command fails.
int Finish() {
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "zil: cannot write the output: %s\n", std::strerror(errno));
    return kFailed;
  }
  return kDone;
}

int WrongProgramUse(const std::string& why) {
  std::fprintf(stderr, "zil: %s\n", why.c_str());
  zil::cli::PrintProgramUsage(stderr);
  return kWrongUse;
}

std::string UnknownWord(const std::string& word) {
  return (word.starts_with("-") ? "unknown option '" : "unknown command '") + word + "'";
}

// `zil help [COMMAND]`, `zil --help [COMMAND]`.
int Help(const Arguments& args) {
  if (args.size() > 1) return WrongProgramUse("extra argument '" + args[1] + "'");
  if (args.empty()) {
    zil::cli::PrintOverview(stdout);
    return Finish();
  }
  const CommandEntry* command = zil::cli::FindCommand(args[0]);
  if (command == nullptr) return WrongProgramUse(UnknownWord(args[0]));
  zil::cli::PrintCommandHelp(*command, stdout);
  return Finish();
}

int Run(const CommandEntry& command, const Arguments& args) {
  // Only right after the command, so that a call is either help or work: a "-h" further
  // on is refused as an unknown option rather than dropping the work asked for.
  if (!args.empty() && IsHelpOption(args[0])) {
    zil::cli::PrintCommandHelp(command, stdout);
    return Finish();
  }
  try {
    command.Run(args);
  } catch (const zil::cli::CommandError& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "zil: %s\n", error.what());
    zil::cli::PrintCommandUsage(command, stderr);
    return kWrongUse;
  } catch (const std::exception& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "zil: %s\n", error.what());
    return kFailed;
  }
  return Finish();
}

}  // namespace

int main(int argc, char** argv) {
  zil::RetainFreedMemory();
  // `zil --force COMMAND ...`: a save may replace the index file of another library.
  int commandAt = 1;
  if (argc > 1 && std::string(argv[1]) == "--force") {
    zil::cli::AllowReplacingOtherIndexes();
    commandAt = 2;
  }
  if (argc <= commandAt) return WrongProgramUse("no command given");
  const std::string first = argv[commandAt];
  const Arguments rest(argv + commandAt + 1, argv + argc);
  if (first == "help" || IsHelpOption(first)) return Help(rest);
  if (first == "--version" || first == "-v") {
    if (!rest.empty()) return WrongProgramUse("extra argument '" + rest[0] + "'");
    std::printf("zil %s\n", zil::kVersion);
    return Finish();
  }
  const CommandEntry* command = zil::cli::FindCommand(first);
  if (command == nullptr) return WrongProgramUse(UnknownWord(first));
  return Run(*command, rest);
}
