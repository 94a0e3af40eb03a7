// zil replace: consecutive images of a library redrawn from picture files, offsets kept.
#include <string>
#include <vector>

#include "cli/command_arguments.h"
#include "cli/commands.h"
#include "cli/library_saving.h"
#include "core/edits/replace_images.h"
#include "core/formats/bitmap/graphic_errors.h"
#include "core/formats/sprite_sheet/sprite_sheet.h"

namespace zil::cli {

namespace {

// The parsed call has an optional leading --transparent N, then the library, the first image index
// and at least one picture file.
struct ReplaceArguments {
  int transparent = kDefaultTransparentIndex;
  std::string library;
  int first = 0;
  std::vector<std::string> files;
};

ReplaceArguments ParseReplaceArguments(const Arguments& args) {
  ReplaceArguments parsed;
  std::size_t next = 0;
  // --transparent is recognised only as the very first word; anywhere later the option scan below
  // refuses it.
  if (!args.empty() && args[0] == "--transparent") {
    if (args.size() < 2) throw CommandError("--transparent needs a value N");
    parsed.transparent = ParseInteger(args[1], "the transparent index");
    if (parsed.transparent < 0 || parsed.transparent > 255) {
      throw CommandError("the transparent index must be 0 to 255: " + args[1]);
    }
    next = 2;
  }
  // Option-like words are refused before the count check, so a stray option is reported as unknown
  // rather than as missing arguments.
  for (std::size_t i = next; i < args.size(); ++i) {
    if (IsOption(args[i])) ThrowUnknownOption(args[i]);
  }
  // With --transparent given, next is 2, so five words are the least: option, value, library,
  // first index and one file.
  if (args.size() < next + 3) throw CommandError("missing arguments");
  parsed.library = args[next];
  parsed.first = ParseInteger(args[next + 1], "the image index");
  parsed.files.assign(args.begin() + static_cast<std::ptrdiff_t>(next + 2), args.end());
  return parsed;
}

}  // namespace

void CommandReplace(const Arguments& args) {
  const ReplaceArguments parsed = ParseReplaceArguments(args);
  ImageLibrary doc = Load(parsed.library);
  // ReplacedImages reads each file through this callback into a scratch library; the entries and
  // palette it gives back are put into doc only afterwards.
  ImageReplacement replacement =
      ReplacedImages(doc, parsed.first, parsed.files, [&](ImageLibrary& scratch, const std::string& path) {
        try {
          ImportPictureOrSheet(scratch, path, parsed.transparent);
        } catch (const GraphicError& failure) {
          // The bitmap reader's fixed messages do not name the file.
          throw Error(path + ": " + failure.what());
        }
      });
  // The library is saved only after both the new entries and the palette from the replacement are
  // in place.
  ExchangeEntries(doc, replacement.Changed);
  doc.Palette = replacement.Palette;
  SaveLibraryFile(parsed.library, doc);
}

}  // namespace zil::cli
