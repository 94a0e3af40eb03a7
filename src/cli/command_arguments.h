#pragma once
// What several subcommands of `zil` share: loading the library they work on and reading
// their numbers and runs of images from the command line.
#include <optional>
#include <string>

#include "cli/commands.h"
#include "core/image_range.h"

namespace zil::cli {

// The library at `path`, with a gauge on the terminal while it loads.
ImageLibrary Load(const std::string& path);

// `text` as a whole number, else CommandError "WHAT is not an integer: TEXT".
int ParseInteger(const std::string& text, const char* what);

// The library (the first argument), an optional --range anywhere after it, and the other
// options with their values, for the commands that work on a run of images.
struct RangeArguments {
  std::string library;
  std::optional<ImageRange> range;
  Arguments options;
};

RangeArguments SplitRangeArguments(const Arguments& args, const char* usage);

// The run the command works on, every image by default. A core refusal is told with the
// library's name.
ImageRange RangeIn(const ImageLibrary& doc, const RangeArguments& args);

}  // namespace zil::cli
