// The palette commands of `zil`: colours in from a palette file, out to one, and images
// redrawn in new colours.
#include <cstdio>
#include <string>

#include "cli/command_arguments.h"
#include "cli/commands.h"
#include "cli/library_saving.h"
#include "core/edits/palette_remap.h"
#include "core/formats/library/library_file.h"
#include "core/formats/palette/palette_file.h"

namespace zil::cli {

void CommandPalette(const Arguments& args) {
  if (!args.empty() && args[0] == "--export") {
    ExpectArguments(Arguments(args.begin() + 1, args.end()), 2);
    WritePaletteFile(args[2], Load(args[1]).Palette);
    return;
  }
  ExpectArguments(args, 2);
  ImageLibrary doc = Load(args[0]);
  const std::string note = LoadPaletteFile(args[1], doc.Palette);
  SaveLibraryFile(args[0], doc);
  if (!note.empty()) std::fprintf(stderr, "zil: note: %s\n", note.c_str());
}

void CommandRemap(const Arguments& args) {
  ExpectArguments(args, 2);
  ImageLibrary doc = Load(args[0]);
  // The palette file is read before anything is computed, so a bad one changes nothing.
  const PaletteColours colours = ReadPaletteColours(args[1]);
  RemapResult result = RemappedLibrary(doc, colours);
  const std::size_t changed = result.Changed.size();
  ApplyRemap(doc, result);
  SaveLibraryFile(args[0], doc);
  std::printf("remapped %zu images\n", changed);
  if (!colours.Note.empty()) std::fprintf(stderr, "zil: note: %s\n", colours.Note.c_str());
}

}  // namespace zil::cli
