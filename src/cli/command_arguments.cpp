#include "cli/command_arguments.h"

#include <charconv>
#include <string_view>
#include <system_error>

#include "cli/terminal_progress.h"
#include "core/library_file.h"

namespace zil::cli {

namespace {

// "A-B", two image indexes, inclusive; whether they lie within the library is checked
// once it is loaded.
ImageRange ParseRange(const std::string& text, const std::string& library) {
  const std::size_t dash = text.find('-');
  int first = 0, last = 0;
  const auto whole = [](std::string_view digits, int& value) {
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    return !digits.empty() && error == std::errc() && stop == end && value >= 0;
  };
  const std::string_view view(text);
  if (dash == std::string::npos || !whole(view.substr(0, dash), first) || !whole(view.substr(dash + 1), last)) {
    throw CommandError(library + ": bad range '" + text + "': expected --range A-B with image indexes A <= B");
  }
  if (first > last) throw CommandError(library + ": bad range '" + text + "': the first index is after the last");
  return {first, last};
}

}  // namespace

ImageLibrary Load(const std::string& path) {
  ImageLibrary doc;
  TerminalProgress progress("loading");
  LoadLibrary(path, doc, &progress);
  return doc;
}

int ParseInteger(const std::string& text, const char* what) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) throw CommandError(std::string(what) + " is not an integer: " + text);
  return value;
}

RangeArguments SplitRangeArguments(const Arguments& args, const char* usage) {
  if (args.empty() || args[0].starts_with("--")) throw CommandError(std::string("usage: ") + usage);
  RangeArguments split{args[0], std::nullopt, {}};
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--range") {
      if (i + 1 == args.size() || split.range) throw CommandError(std::string("usage: ") + usage);
      split.range = ParseRange(args[++i], split.library);
    } else {
      split.options.push_back(args[i]);
    }
  }
  return split;
}

ImageRange RangeIn(const ImageLibrary& doc, const RangeArguments& args) {
  const ImageRange range = args.range.value_or(ImageRange::All(doc));
  try {
    CheckRange(doc, range);
  } catch (const Error& error) {
    throw CommandError(args.library + ": " + error.what());
  }
  return range;
}

}  // namespace zil::cli
