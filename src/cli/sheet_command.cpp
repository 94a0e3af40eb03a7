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
  for (const int index : indexes) text += (text.empty() ? "" : ", ") + std::to_string(index);
  return text;
}

}  // namespace

void CommandSheet(const Arguments& args) {
  const RangeArguments split = SplitRangeArguments(args);
  std::string png;
  std::optional<int> columns;
  for (std::size_t i = 0; i < split.options.size(); ++i) {
    const std::string& option = split.options[i];
    if (option == "--columns") {
      if (i + 1 == split.options.size()) throw CommandError("--columns needs a value N");
      if (columns) throw CommandError("--columns given twice");
      columns = ParseInteger(split.options[++i], "the column count");
      if (*columns < 1) throw CommandError("the column count must be 1 or more: " + split.options[i]);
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
  const std::vector<int> leftOut = WriteSpriteSheet(doc, range, png, columns.value_or(0));
  if (!leftOut.empty()) {
    // Not a failure: a PNG picture has no room for an image without pixels.
    std::fprintf(stderr, "zil: note: %zu images without pixels left out of %s: %s\n", leftOut.size(), png.c_str(),
                 IndexList(leftOut).c_str());
  }
}

}  // namespace zil::cli
