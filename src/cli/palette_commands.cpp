// The palette commands of `zil`: colours in from a palette file, out to one, and images
// redrawn in new colours.
#include <cstdio>

#include "cli/commands.h"
#include "cli/terminal_progress.h"
#include "core/library_file.h"
#include "core/palette_file.h"
#include "core/palette_remap.h"

namespace zil::cli {

namespace {

ImageLibrary LoadForPalette(const std::string& path) {
  ImageLibrary doc;
  TerminalProgress progress("loading");
  LoadLibrary(path, doc, &progress);
  return doc;
}

}  // namespace

void CommandPalette(const Arguments& args) {
  const char* usage = "zil palette LIB PALFILE | zil palette --export LIB OUT";
  if (args.size() == 3 && args[0] == "--export") {
    WritePaletteFile(args[2], LoadForPalette(args[1]).Palette);
    return;
  }
  if (args.size() != 2 || args[0].starts_with("--")) throw CommandError(std::string("usage: ") + usage);
  ImageLibrary doc = LoadForPalette(args[0]);
  LoadPaletteFile(args[1], doc.Palette);
  SaveLibrary(args[0], doc);
}

void CommandRemap(const Arguments& args) {
  if (args.size() != 2) throw CommandError("usage: zil remap LIB PALFILE");
  ImageLibrary doc = LoadForPalette(args[0]);
  // The palette file is read before anything is computed, so a bad one changes nothing.
  const PaletteColours colours = ReadPaletteColours(args[1]);
  RemapResult result = RemappedLibrary(doc, colours);
  const std::size_t changed = result.Changed.size();
  ApplyRemap(doc, result);
  SaveLibrary(args[0], doc);
  std::printf("remapped %zu images\n", changed);
}

}  // namespace zil::cli
