// zil gif: a run of a library's images as an animated GIF.
#include <optional>

#include "cli/command_arguments.h"
#include "cli/commands.h"
#include "cli/terminal_progress.h"
#include "core/animation/library_animation.h"
#include "core/edits/image_range.h"
#include "core/formats/gif/gif_writer.h"

namespace zil::cli {

namespace {

constexpr int kDefaultFps = 10;

struct GifArguments {
  std::string library;
  std::string output;
  std::optional<ImageRange> range;
  int fps = kDefaultFps;
};

int ParseFps(const std::string& text) {
  int fps = 0;
  try {
    fps = ParseInteger(text, "the frame rate");
  } catch (const CommandError&) {
    fps = 0;  // told below with the rates allowed
  }
  if (fps < 1 || fps > kGifHighestFps) {
    // Players show a delay under 2 hundredths of a second as 10: faster would play slower.
    throw CommandError("bad frame rate '" + text + "': expected 1 to " + std::to_string(kGifHighestFps) +
                       " frames a second; players show a GIF frame of under 2 hundredths of a second for 10");
  }
  return fps;
}

// The library and the output in that order, the options anywhere among them.
GifArguments ParseGifArguments(const Arguments& args) {
  GifArguments parsed;
  std::vector<std::string> files;
  std::optional<std::string> range, fps;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--range" || args[i] == "--fps") {
      std::optional<std::string>& value = args[i] == "--range" ? range : fps;
      if (i + 1 == args.size()) throw CommandError(args[i] + " needs a value");
      if (value) throw CommandError(args[i] + " given twice");
      value = args[++i];
    } else if (IsOption(args[i])) {
      ThrowUnknownOption(args[i]);
    } else {
      files.push_back(args[i]);
    }
  }
  ExpectArguments(files, 2);
  parsed.library = files[0];
  parsed.output = files[1];
  if (range) parsed.range = ParseRange(*range, parsed.library);
  if (fps) parsed.fps = ParseFps(*fps);
  return parsed;
}

}  // namespace

void CommandGif(const Arguments& args) {
  const GifArguments parsed = ParseGifArguments(args);
  const ImageLibrary doc = Load(parsed.library);
  const ImageRange range = RangeIn(doc, parsed.library, parsed.range);
  TerminalProgress writing("writing frames");
  WriteLibraryGif(doc, range, parsed.output, parsed.fps, &writing);
}

}  // namespace zil::cli
