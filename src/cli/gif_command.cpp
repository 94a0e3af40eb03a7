// zil gif: a run of a library's images as an animated GIF.
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

#include "cli/commands.h"
#include "cli/terminal_progress.h"
#include "core/image_range.h"
#include "core/library_animation.h"
#include "core/library_file.h"

namespace zil::cli {

namespace {

constexpr const char* kUsage = "usage: zil gif LIB OUT.gif [--range A-B] [--fps N]";
constexpr int kDefaultFps = 10;

struct GifArguments {
  std::string library;
  std::string output;
  std::optional<ImageRange> range;
  int fps = kDefaultFps;
};

std::optional<int> WholeNumber(std::string_view digits) {
  int value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  if (digits.empty() || error != std::errc() || stop != end || value < 0) return std::nullopt;
  return value;
}

// "A-B", two image indexes, inclusive; whether they lie within the library is checked
// once it is loaded.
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

int ParseFps(const std::string& text) {
  const std::optional<int> fps = WholeNumber(text);
  if (!fps || *fps < 1 || *fps > 100) {
    throw CommandError("bad frame rate '" + text + "': expected 1 to 100 frames a second (" + kUsage + ")");
  }
  return *fps;
}

GifArguments ParseGifArguments(const Arguments& args) {
  GifArguments parsed;
  std::vector<std::string> files;
  std::optional<std::string> range, fps;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--range" || args[i] == "--fps") {
      std::optional<std::string>& value = args[i] == "--range" ? range : fps;
      if (i + 1 == args.size() || value) throw CommandError(kUsage);
      value = args[++i];
    } else if (args[i].starts_with("--")) {
      throw CommandError(kUsage);
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.size() != 2) throw CommandError(kUsage);
  parsed.library = files[0];
  parsed.output = files[1];
  if (range) parsed.range = ParseRange(*range, parsed.library);
  if (fps) parsed.fps = ParseFps(*fps);
  return parsed;
}

}  // namespace

void CommandGif(const Arguments& args) {
  const GifArguments parsed = ParseGifArguments(args);
  ImageLibrary doc;
  {
    TerminalProgress loading("loading");
    LoadLibrary(parsed.library, doc, &loading);
  }
  const ImageRange range = parsed.range.value_or(ImageRange::All(doc));
  try {
    CheckRange(doc, range);
  } catch (const Error& error) {
    throw CommandError(parsed.library + ": " + error.what());
  }
  TerminalProgress writing("writing frames");
  WriteLibraryGif(doc, range, parsed.output, parsed.fps, &writing);
}

}  // namespace zil::cli
