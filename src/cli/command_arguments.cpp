/*
 * Turns command-line words into checked values for the cli commands, throwing CommandError with a
 * readable message on bad input. SplitRangeArguments takes the library path first, pulls out at
 * most one --range A-B through ParseRange, and keeps every other word as an option. RangeIn then
 * falls back to the whole library when no range was given, checks the range against the loaded
 * library, and rethrows any failure with the library path in front. Load reads a library while
 * showing terminal progress.
 */
#include "cli/command_arguments.h"

#include <cctype>
#include <charconv>
#include <string_view>
#include <system_error>

#include "cli/terminal_progress.h"
#include "core/formats/library/library_file.h"

namespace zil::cli {

namespace {

// Accepts only a non-empty, fully consumed decimal number that fits in int and is not negative:
// "12" gives 12, while "-3" parses but fails value < 0, "3x" stops early, "+3" fails in
// from_chars, and a too-large number fails with result_out_of_range.
std::optional<int> WholeNumber(std::string_view digits) {
  int value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  if (digits.empty() || error != std::errc() || stop != end || value < 0) return std::nullopt;
  return value;
}

}  // namespace

ImageLibrary Load(const std::string& path) {
  ImageLibrary doc;
  TerminalProgress progress("loading");
  LoadLibrary(path, doc, &progress);
  return doc;
}

// A lone "-" and words like "-5" are not options, so negative numbers pass as plain arguments;
// "-v" and "--x" are options.
bool IsOption(const std::string& word) {
  return word.size() > 1 && word[0] == '-' && (word[1] == '-' || std::isalpha(static_cast<unsigned char>(word[1])));
}

void ThrowUnknownOption(const std::string& word) { throw CommandError("unknown option '" + word + "'"); }

// All option words are rejected before the count is checked, so an unknown option is reported
// ahead of a wrong number of arguments. An extra-argument error names only the first surplus word.
void ExpectArguments(const Arguments& args, std::size_t count) {
  for (const std::string& arg : args) {
    if (IsOption(arg)) ThrowUnknownOption(arg);
  }
  if (args.size() < count) throw CommandError("missing arguments");
  if (args.size() > count) throw CommandError("extra argument '" + args[count] + "'");
}

// Unlike WholeNumber, this accepts negative values; an empty text, "12abc" or an out-of-range
// number throws.
int ParseInteger(const std::string& text, const char* what) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) throw CommandError(std::string(what) + " is not an integer: " + text);
  return value;
}

// Splits at the first dash, so "3-7" gives {3, 7}. "7" has no dash, "3-" has an empty second part,
// and "3-2-1" leaves "2-1" unconsumed, so all three fail as malformed. "5-3" parses but fails the
// order check.
ImageRange ParseRange(const std::string& text, const std::string& library) {
  const std::string_view view(text);
  const std::size_t dash = view.find('-');
  const std::optional<int> first = dash == std::string_view::npos ? std::nullopt : WholeNumber(view.substr(0, dash));
  const std::optional<int> last = dash == std::string_view::npos ? std::nullopt : WholeNumber(view.substr(dash + 1));
  if (!first || !last) {
    throw CommandError(library + ": bad range '" + text + "': expected --range A-B with image indexes A <= B");
  }
  if (*first > *last) throw CommandError(library + ": bad range '" + text + "': the first index is after the last");
  return {*first, *last};
}

// The word after --range is always taken as its value, even when it looks like an option; all
// other words after the library keep their order in options.
RangeArguments SplitRangeArguments(const Arguments& args) {
  if (args.empty()) throw CommandError("missing arguments");
  if (IsOption(args[0])) throw CommandError("the library must come first, before '" + args[0] + "'");
  RangeArguments split{args[0], std::nullopt, {}};
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--range") {
      if (i + 1 == args.size()) throw CommandError("--range needs a value A-B");
      if (split.range) throw CommandError("--range given twice");
      split.range = ParseRange(args[++i], split.library);
    } else {
      split.options.push_back(args[i]);
    }
  }
  return split;
}

ImageRange RangeIn(const ImageLibrary& doc, const std::string& library, std::optional<ImageRange> range) {
  const ImageRange run = range.value_or(ImageRange::All(doc));
  try {
    CheckRange(doc, run);
  } catch (const Error& error) {
    ThrowForLibrary(library, error);
  }
  return run;
}

// The rethrown Error carries the library path, a colon and the original message, for example
// "a.zil: " followed by the check's text.
void ThrowForLibrary(const std::string& library, const Error& error) { throw Error(library + ": " + error.what()); }

}  // namespace zil::cli
