// zil sheet: a run of images as one sprite sheet picture with its JSON frames.
#include <cstdio>
#include <optional>

#include "cli/command_arguments.h"
#include "cli/commands.h"
#include "core/formats/sprite_sheet/sprite_sheet.h"

namespace zil::cli {

namespace {

// "3, 5, 9" for the note on the images left out.
std::string IndexList(const std::vector<int>& indexes) {
  std::string text;
  // A separator goes before every index but the first, so {3, 5, 9} gives "3, 5, 9" and an empty
  // list gives "".
  for (const int index : indexes) text += (text.empty() ? "" : ", ") + std::to_string(index);
  return text;
}

int ParseColumns(const std::string& text) {
  const int columns = ParseInteger(text, "the column count");
  if (columns < 1) throw CommandError("the column count must be 1 or more: " + text);
  return columns;
}

// Text that ParseInteger refuses gets the same message as an out-of-range number, so every bad
// rate names the rates allowed.
int ParseSheetFps(const std::string& text) {
  int fps = 0;
  try {
    fps = ParseInteger(text, "the frame rate");
  } catch (const CommandError&) {
    fps = 0;  // told below with the rates allowed
  }
  if (fps < 1 || fps > kHighestSheetFps) {
    throw CommandError("bad frame rate '" + text + "': expected 1 to " + std::to_string(kHighestSheetFps) +
                       " frames a second");
  }
  return fps;
}

}  // namespace

void CommandSheet(const Arguments& args) {
  const RangeArguments split = SplitRangeArguments(args);
  std::string png;
  std::optional<int> columns, fps;
  bool hash = false;
  // The words left after SplitRangeArguments are read in order; a valued option also consumes the
  // next word, so "--fps 12" advances i past the 12.
  for (std::size_t i = 0; i < split.options.size(); ++i) {
    const std::string& option = split.options[i];
    if (option == "--columns" || option == "--fps") {
      std::optional<int>& value = option == "--columns" ? columns : fps;
      // A valued option given as the last word has nothing to take, and this is checked before the
      // duplicate check.
      if (i + 1 == split.options.size()) throw CommandError(option + " needs a value N");
      if (value) throw CommandError(option + " given twice");
      value = option == "--columns" ? ParseColumns(split.options[++i]) : ParseSheetFps(split.options[++i]);
    } else if (option == "--hash") {
      if (hash) throw CommandError("--hash given twice");
      hash = true;
    } else if (IsOption(option)) {
      ThrowUnknownOption(option);
    } else if (png.empty()) {
      png = option;
    } else {
      throw CommandError("extra argument '" + option + "'");
    }
  }
  if (png.empty()) throw CommandError("missing arguments");
  const ImageLibrary doc = Load(split.library);
  const ImageRange range = RangeIn(doc, split.library, split.range);
  SpriteSheetOptions options;
  // Columns stays 0 when --columns was not given, and the frame rate falls back to
  // kDefaultSheetFps.
  options.Columns = columns.value_or(0);
  options.Form = hash ? SpriteSheetForm::Hash : SpriteSheetForm::Array;
  options.FramesPerSecond = fps.value_or(kDefaultSheetFps);
  // The indexes returned are the images left out of the sheet; they only produce a note, and the
  // command still succeeds.
  const std::vector<int> leftOut = WriteSpriteSheet(doc, range, png, options);
  if (!leftOut.empty()) {
    // Not a failure: a PNG picture has no room for an image without pixels.
    std::fprintf(stderr, "zil: note: %zu images without pixels left out of %s: %s\n", leftOut.size(), png.c_str(),
                 IndexList(leftOut).c_str());
  }
}

}  // namespace zil::cli
