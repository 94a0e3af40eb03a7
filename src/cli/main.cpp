// zil: the library work of the editor, for scripts and asset pipelines.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <string>

#include "cli/commands.h"
#include "core/memory_tuning.h"

namespace {

constexpr const char* kHelp =
    "zil - work with image libraries (.ZIL with their .ZIX index) from scripts\n"
    "\n"
    "usage:\n"
    "  zil new LIB                          write an empty library (palette all zero) and its index\n"
    "  zil info LIB                         print 'images: N', then 'INDEX WIDTH HEIGHT PX PY' per image\n"
    "  zil add [--transparent N] LIB FILE...\n"
    "                                       import bitmaps and PNG files (told apart by their\n"
    "                                       content) at the end of LIB (created when missing).\n"
    "                                       Paletted pictures keep their indices and their colours\n"
    "                                       replace LIB's first colours; pixels of index N\n"
    "                                       (default 252) become 0, 0 becomes 52; N = 0 keeps\n"
    "                                       every pixel as it is. True-colour pictures (16-, 24-,\n"
    "                                       32-bit bitmaps, other PNG files) leave the colours as\n"
    "                                       they are: each pixel becomes the nearest colour of\n"
    "                                       LIB's palette, a fully transparent pixel becomes 0\n"
    "  zil palette LIB PALFILE              replace LIB's first colours with those of a palette\n"
    "                                       file, told apart by content: an indexed PNG file, a\n"
    "                                       1-, 4- or 8-bit bitmap, a GIMP palette (.gpl), an\n"
    "                                       Adobe colour table (.act) or a palette text\n"
    "  zil palette --export LIB OUT         write LIB's 256 colours to OUT as a palette text\n"
    "                                       (.pal), a GIMP palette (.gpl) or a colour table (.act)\n"
    "  zil remap LIB PALFILE                load the colours of PALFILE as 'zil palette' does\n"
    "                                       and redraw every image in them: each pixel takes the\n"
    "                                       nearest new colour (1 to 255) to its old one, 0 stays\n"
    "                                       0; prints 'remapped N images'\n"
    "  zil copy SRC DST                     save the library SRC as DST (and DST's index)\n"
    "  zil export [--png] LIB DIR           write every image as DIR/000000.bmp, 000001.bmp, ...\n"
    "                                       (8-bit bitmaps), or with --png as indexed PNG files\n"
    "                                       DIR/000000.png, ...; adding them back with\n"
    "                                       --transparent 0 gives the same pixels and offsets\n"
    "                                       (kept in a grAb chunk); PNG export leaves out images\n"
    "                                       without pixels and names them on stderr\n"
    "  zil offsets LIB [--range A-B] --shift DX DY | --set X Y | --anchor bottom|centre\n"
    "                                       change the offsets of images A to B (inclusive;\n"
    "                                       default every image): add DX and DY, set them to X\n"
    "                                       and Y, or put the origin at the bottom centre\n"
    "                                       (PX = -(width div 2), PY = -height) or the centre\n"
    "                                       (PY = -(height div 2)). A result outside -32768 to\n"
    "                                       32767 refuses the whole command\n"
    "  zil trim LIB [--range A-B]           take away the transparent (index 0) borders of\n"
    "                                       images A to B, keeping every pixel where it is\n"
    "                                       drawn (the offsets grow by what goes on the left\n"
    "                                       and top; widths are rounded up to a multiple of 4);\n"
    "                                       prints 'trimmed N images, B bytes saved'\n"
    "  zil sheet LIB OUT.png [--range A-B] [--columns N]\n"
    "                                       write images A to B (default every image) side by\n"
    "                                       side as one indexed PNG, N columns (default: as\n"
    "                                       near a square as can be) of cells as large as the\n"
    "                                       largest image, and OUT.json beside it with each\n"
    "                                       frame's place, size and offsets (the json-array\n"
    "                                       layout of sprite sheets); images without pixels are\n"
    "                                       left out and named on stderr. zil add takes such a\n"
    "                                       JSON file (array or hash form) back as one image\n"
    "                                       per frame\n"
    "  zil gif LIB OUT.gif [--range A-B] [--fps N]\n"
    "                                       write images A to B (inclusive; default every image)\n"
    "                                       as an animated GIF that loops forever, N frames a\n"
    "                                       second (1 to 100, default 10): each frame shows one\n"
    "                                       image at its offsets on the smallest canvas that holds\n"
    "                                       them all, index 0 transparent, in LIB's colours\n"
    "  zil --help                           show this text\n"
    "\n"
    "A failed command prints one line on stderr, exits with status 1 and leaves every file as it was.\n";

using Command = void (*)(const zil::cli::Arguments&);

const std::map<std::string, Command>& Commands() {
  static const std::map<std::string, Command> commands = {
      {"new", zil::cli::CommandNew},         {"info", zil::cli::CommandInfo},   {"add", zil::cli::CommandAdd},
      {"palette", zil::cli::CommandPalette}, {"copy", zil::cli::CommandCopy},   {"export", zil::cli::CommandExport},
      {"offsets", zil::cli::CommandOffsets}, {"trim", zil::cli::CommandTrim},   {"gif", zil::cli::CommandGif},
      {"sheet", zil::cli::CommandSheet},     {"remap", zil::cli::CommandRemap},
  };
  return commands;
}

}  // namespace

int main(int argc, char** argv) {
  zil::RetainFreedMemory();
  if (argc < 2) {
    std::fputs(kHelp, stderr);
    return 1;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    std::fputs(kHelp, stdout);
    return 0;
  }
  const auto command = Commands().find(name);
  if (command == Commands().end()) {
    std::fprintf(stderr, "zil: unknown command '%s' (see zil --help)\n", name.c_str());
    return 1;
  }
  try {
    command->second(zil::cli::Arguments(argv + 2, argv + argc));
  } catch (const std::exception& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "zil: %s\n", error.what());
    return 1;
  }
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "zil: cannot write the output: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
