/*
 * Prints the help output of `zil` from CommandTable. The overview pairs each command's synopsis
 * lines with its summary lines in two columns. A command's help prints its forms as usage lines
 * and then its details, and a wrong use prints the forms with a pointer to the command's help. The
 * exit-status text closes both the overview and each command's help.
 */
#include "cli/help_text.h"

#include <string>
#include <string_view>
#include <vector>

namespace zil::cli {

namespace {

constexpr const char* kExitStatus =
    "Exit status: 0 when the work is done; 1 when it failed (one line on stderr says\n"
    "why, and every file is left as it was); 2 for a wrong use: an unknown command or\n"
    "option, a missing, extra or malformed argument.\n";

// Where the summaries start in the overview; a longer synopsis puts its summary on the
// next line.
constexpr std::size_t kSummaryColumn = 39;

// Calls `visit` with each line of `text`.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    visit(text.substr(0, end));
    // Only the text after a newline is kept, so a trailing newline adds no empty line: 'a\nb\n'
    // visits 'a' and 'b', and an empty text visits nothing.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
}

// "  FORM   summary", the summary at its column or on a line of its own.
void PrintOverviewLine(std::string_view form, std::string_view summary, std::FILE* out) {
  std::string line = "  " + std::string(form);
  if (!summary.empty()) {
    // '  zil new LIB' is 13 characters and gets 26 spaces to reach column 39. A form of 39
    // characters or more, like the first form of offsets, moves its summary to the next line,
    // indented by 39 spaces.
    if (line.size() >= kSummaryColumn) {
      line += "\n" + std::string(kSummaryColumn, ' ');
    } else {
      line.append(kSummaryColumn - line.size(), ' ');
    }
    line += summary;
  }
  std::fprintf(out, "%s\n", line.c_str());
}

// "usage: FORM", further forms as "   or: FORM".
void PrintSynopsis(const CommandEntry& command, std::FILE* out) {
  bool first = true;
  ForEachLine(command.Synopsis, [&](std::string_view form) {
    // %.*s with the size is needed because a string_view handed out by ForEachLine is not
    // null-terminated.
    std::fprintf(out, "%s%.*s\n", first ? "usage: " : "   or: ", static_cast<int>(form.size()), form.data());
    first = false;
  });
}

}  // namespace

void PrintOverview(std::FILE* out) {
  std::fputs(
      "zil - work with image libraries (.ZIL with their .ZIX index) from scripts\n"
      "\n"
      "usage: zil COMMAND [ARGS...]\n"
      "\n"
      "commands:\n",
      out);
  for (const CommandEntry& command : CommandTable()) {
    std::vector<std::string_view> summaries;
    ForEachLine(command.Summary, [&](std::string_view summary) { summaries.push_back(summary); });
    std::size_t form = 0;
    ForEachLine(command.Synopsis, [&](std::string_view synopsis) {
      // A form without its own summary line prints alone.
      PrintOverviewLine(synopsis, form < summaries.size() ? summaries[form] : "", out);
      ++form;
    });
  }
  PrintOverviewLine("zil help [COMMAND]", "show this overview, or a command's help", out);
  PrintOverviewLine("zil COMMAND --help", "show a command's help (also -h)", out);
  PrintOverviewLine("zil --version", "show the version (also -v)", out);
  PrintOverviewLine("zil --force COMMAND ...", "also replace an index file that is another library's", out);
  std::fprintf(out, "\n%s\nRun 'zil help COMMAND' for details.\n", kExitStatus);
}

void PrintCommandHelp(const CommandEntry& command, std::FILE* out) {
  PrintSynopsis(command, out);
  std::fprintf(out, "\n%s\n%s", command.Details, kExitStatus);
}

void PrintProgramUsage(std::FILE* out) { std::fputs("usage: zil COMMAND [ARGS...]; see 'zil --help'\n", out); }

void PrintCommandUsage(const CommandEntry& command, std::FILE* out) {
  PrintSynopsis(command, out);
  std::fprintf(out, "see 'zil help %s'\n", command.Name);
}

}  // namespace zil::cli
