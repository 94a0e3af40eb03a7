#pragma once
// What several subcommands of `zil` share: loading the library they work on and reading
// their numbers and runs of images from the command line. A wrong use is thrown as
// CommandError with what is wrong; the program adds the command's usage.
#include <cstddef>
#include <optional>
#include <string>

#include "cli/command_line.h"
#include "core/edits/image_range.h"
#include "core/support/error.h"

namespace zil::cli {

// The library at `path`, with a gauge on the terminal while it loads.
ImageLibrary Load(const std::string& path);

// Whether `word` is meant as an option: "--name" or "-x", but not a negative number; a
// file whose name starts with '-' is named as "./-name".
bool IsOption(const std::string& word);

// CommandError "unknown option 'WORD'".
[[noreturn]] void ThrowUnknownOption(const std::string& word);

// Exactly `count` arguments, none of them an option; else CommandError saying which
// is missing, extra or unknown.
void ExpectArguments(const Arguments& args, std::size_t count);

// `text` as a whole number, else CommandError "WHAT is not an integer: TEXT".
int ParseInteger(const std::string& text, const char* what);

// "A-B", two image indexes A <= B, else CommandError naming the library and the text.
// Whether they lie within the library is checked once it is loaded.
ImageRange ParseRange(const std::string& text, const std::string& library);

// The library (the first argument), an optional --range anywhere after it, and the other
// options with their values, for the commands that work on a run of images.
struct RangeArguments {
  std::string library;
  std::optional<ImageRange> range;
  Arguments options;
};

RangeArguments SplitRangeArguments(const Arguments& args);

// The run the command works on, every image by default. A run beyond the library's last
// image fails (zil::Error) with the library's name: the call itself was well formed.
ImageRange RangeIn(const ImageLibrary& doc, const std::string& library, std::optional<ImageRange> range);

// The core's refusal of the work on `library`, told with the library's name.
[[noreturn]] void ThrowForLibrary(const std::string& library, const Error& error);

}  // namespace zil::cli
