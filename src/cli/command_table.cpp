/*
 * Keeps every command of `zil` in one constant array of CommandEntry. Each entry pairs a name, its
 * synopsis lines, one summary line per synopsis line, its help text already wrapped, and the
 * function that runs the command. CommandTable hands out the array in its written order, and the
 * overview lists the commands in that order. FindCommand picks one entry by its name. The entries
 * are built from string literals, so every pointer handed out stays valid for the whole run. Where
 * a command has two forms, as palette and offsets do, its Synopsis and Summary each hold two
 * lines, and the overview pairs them line by line.
 */
#include "cli/command_table.h"

#include <algorithm>
#include <array>

namespace zil::cli {

namespace {

// Wrapped to fit 80 columns.
constexpr std::array kCommands = {
    CommandEntry{
        "new",
        "zil new LIB",
        "write an empty library and its index",
        "Write an empty library LIB (no images, every colour 0 0 0) and its index beside\n"
        "it. A library of that name is replaced.\n",
        CommandNew,
    },
    CommandEntry{
        "info",
        "zil info LIB",
        "list the images, sizes and offsets",
        "Print 'images: N', then one line 'INDEX WIDTH HEIGHT PX PY' per image. Images\n"
        "are numbered from 0.\n",
        CommandInfo,
    },
    CommandEntry{
        "add",
        "zil add [--transparent N] LIB FILE...",
        "append pictures and sprite sheets",
        "Append the images of the given files to the end of LIB, in the order given; LIB\n"
        "is created when it is missing. A FILE may be a Windows bitmap (any of the\n"
        "common information headers: 12, 40, 52, 56, 108 or 124 bytes, as ImageMagick\n"
        "and GIMP write them), a PNG file or a sprite sheet's JSON file as 'zil sheet'\n"
        "writes it (array or hash form, or spread over many pictures in \"textures\"),\n"
        "which adds one image per frame, cut out of its sheet picture. Files are told\n"
        "apart by their content, not their names. The offsets a PNG file keeps in a\n"
        "grAb chunk (before or after its pixels; the first of two) become the image's\n"
        "PX and PY.\n"
        "\n"
        "Paletted pictures (1-, 4- and 8-bit bitmaps, indexed PNG files) keep their\n"
        "indices and their colours replace LIB's first colours: pixels of index N become\n"
        "0 and pixels of index 0 become 52, while N = 0 keeps every pixel as it is.\n"
        "An indexed PNG file with a tRNS chunk brings its own transparency instead,\n"
        "whatever N is: its fully transparent colours become 0, an index 0 that is not\n"
        "fully transparent becomes 52 and every other index stays (partly transparent\n"
        "ones too), so what 'zil export --png' and 'zil sheet' write comes back as is.\n"
        "True-colour pictures (16-, 24- and 32-bit bitmaps, other PNG files) leave the\n"
        "colours as they are: each opaque pixel takes the nearest colour among indices 1\n"
        "to 255 of LIB's palette and a fully transparent pixel becomes 0.\n"
        "\n"
        "When one file cannot be added, none is and LIB stays as it was.\n"
        "\n"
        "options:\n"
        "  --transparent N  the index, 0 to 255, of transparent pixels in paletted\n"
        "                   pictures without a tRNS chunk (default 252); it must come\n"
        "                   first\n",
        CommandAdd,
    },
    CommandEntry{
        "replace",
        "zil replace [--transparent N] LIB INDEX FILE...",
        "redraw images from pictures, offsets kept",
        "Replace image INDEX of LIB, and the images after it, one per FILE in the order\n"
        "given, with the pictures of the files: each takes over one image's pixels and\n"
        "size while the image keeps its PX and PY, so it stays where it was drawn. The\n"
        "pictures are read as 'zil add' reads them (the same kinds of file, the same\n"
        "colours and transparency), and the palette changes as adding them would\n"
        "change it. A grAb chunk's offsets are not taken. A sprite sheet's JSON file\n"
        "may replace one image only when it holds exactly one frame.\n"
        "\n"
        "When one file cannot be read, or the run goes past the last image, no image is\n"
        "replaced and LIB stays as it was.\n"
        "\n"
        "options:\n"
        "  --transparent N  the index, 0 to 255, of transparent pixels in paletted\n"
        "                   pictures without a tRNS chunk (default 252); it must come\n"
        "                   first\n",
        CommandReplace,
    },
    CommandEntry{
        "palette",
        "zil palette LIB PALFILE\n"
        "zil palette --export LIB OUT",
        "read the colours of a palette file\n"
        "write the colours to a palette file",
        "Replace LIB's first colours with those of PALFILE, told apart by its content:\n"
        "an indexed PNG file, a 1-, 4- or 8-bit bitmap, a GIMP palette (.gpl), an Adobe\n"
        "colour table (.act) or a palette text (.pal). The pixels keep their indices.\n"
        "A GIMP palette may give 'Channels: RGBA' (its alpha values are passed over);\n"
        "of one with more than 256 colours the first 256 are read, with a note on\n"
        "stderr.\n"
        "\n"
        "With --export, write LIB's 256 colours to OUT instead, as a palette text\n"
        "(.pal), a GIMP palette (.gpl) or an Adobe colour table (.act), chosen by OUT's\n"
        "extension.\n"
        "\n"
        "options:\n"
        "  --export  write the colours rather than read them; it must come first\n",
        CommandPalette,
    },
    CommandEntry{
        "remap",
        "zil remap LIB PALFILE",
        "redraw the images in a palette's colours",
        "Load the colours of PALFILE as 'zil palette' does and redraw every image in\n"
        "them: each pixel takes the nearest new colour (1 to 255) to its old one, so the\n"
        "images look as before as far as the new colours allow; index 0 stays 0. Prints\n"
        "'remapped N images'.\n",
        CommandRemap,
    },
    CommandEntry{
        "copy",
        "zil copy SRC DST",
        "save a library under another name",
        "Save the library SRC as DST, with DST's index beside it.\n",
        CommandCopy,
    },
    CommandEntry{
        "export",
        "zil export [--png] LIB DIR",
        "write each image as a bitmap or PNG",
        "Write every image into the folder DIR as an 8-bit bitmap named by its index\n"
        "(DIR/000000.bmp, 000001.bmp, ...), or with --png as indexed PNG files\n"
        "(DIR/000000.png, ...) whose index 0 is transparent (a tRNS chunk) and that keep\n"
        "the offsets in a grAb chunk. A PNG file cannot hold an image without pixels:\n"
        "PNG export leaves such images out and names them on stderr. Adding the files\n"
        "back gives the same pixels (bitmaps with 'zil add --transparent 0', PNG files\n"
        "with any transparent index), and from PNG files the same offsets.\n"
        "\n"
        "options:\n"
        "  --png  write indexed PNG files rather than bitmaps; it must come first\n",
        CommandExport,
    },
    CommandEntry{
        "offsets",
        "zil offsets LIB [--range A-B] --shift DX DY | --set X Y | --anchor bottom|centre\n"
        "zil offsets LIB --export FILE | --import FILE",
        "change the offsets of a run of images\n"
        "write the offsets to a text or read them",
        "Change the offsets of images A to B (default every image) in one of four ways:\n"
        "  --shift DX DY    add DX to PX and DY to PY\n"
        "  --set X Y        set PX to X and PY to Y\n"
        "  --anchor bottom  put the origin at the bottom centre:\n"
        "                   PX = -(width div 2), PY = -height\n"
        "  --anchor centre  put the origin at the centre:\n"
        "                   PX = -(width div 2), PY = -(height div 2)\n"
        "An offset that would leave -32768 to 32767 refuses the whole command, naming the\n"
        "first image and value.\n"
        "\n"
        "With --export, write every image's offsets to the text FILE instead: a comment\n"
        "line '# offsets of LIB: INDEX PX PY', then one line 'INDEX PX PY' per image.\n"
        "With --import, set the offsets of the images such a text names; blank lines and\n"
        "lines starting with '#' are skipped, and the other images keep theirs. A line\n"
        "that is not three integers, an offset outside -32768 to 32767, an index outside\n"
        "LIB or a second line for the same index refuses the whole file, naming the line;\n"
        "LIB stays as it was.\n"
        "\n"
        "options:\n"
        "  --range A-B  only images A to B, both included; a range that goes beyond the\n"
        "               last image fails (not with --export or --import)\n",
        CommandOffsets,
    },
    CommandEntry{
        "trim",
        "zil trim LIB [--range A-B]",
        "cut the transparent borders of images",
        "Take away the transparent borders (rows and columns of index 0) of images A to\n"
        "B (default every image), keeping every pixel where it is drawn: what goes on the\n"
        "left is added to PX, what goes on the top to PY. Widths are rounded up to a\n"
        "multiple of 4 with columns of index 0. Images without a drawn pixel, or with\n"
        "nothing to take away, stay as they are. Prints 'trimmed N images, B bytes\n"
        "saved', counting the bytes of the library file.\n"
        "\n"
        "options:\n"
        "  --range A-B  only images A to B, both included; a range that goes beyond the\n"
        "               last image fails\n",
        CommandTrim,
    },
    CommandEntry{
        "flip",
        "zil flip LIB [--range A-B] --horizontal | --vertical",
        "mirror images about their origin",
        "Mirror images A to B (default every image) about the origin of their offsets,\n"
        "so that each stays anchored where it was: with --horizontal a pixel drawn at x\n"
        "is drawn at -1 - x (the columns reverse and PX becomes -PX - width), with\n"
        "--vertical a pixel drawn at y is drawn at -1 - y (the rows reverse and PY\n"
        "becomes -PY - height). Images without pixels only have that offset mirrored.\n"
        "An offset that would leave -32768 to 32767 refuses the whole command, naming\n"
        "the first image and value; LIB stays as it was.\n"
        "\n"
        "options:\n"
        "  --horizontal  mirror left and right\n"
        "  --vertical    mirror top and bottom\n"
        "  --range A-B   only images A to B, both included; a range that goes beyond the\n"
        "                last image fails\n",
        CommandFlip,
    },
    CommandEntry{
        "sheet",
        "zil sheet LIB OUT.png [--range A-B] [--columns N] [--hash] [--fps N]",
        "write images as a sprite sheet and JSON",
        "Write images A to B (default every image) side by side as one indexed PNG\n"
        "picture (index 0 transparent, in a tRNS chunk), in rows of N cells as large as\n"
        "the largest image, and OUT.json beside it with each frame's place, size,\n"
        "offsets (\"offset\", and \"pivot\" as a fraction of its size, repeated as\n"
        "\"anchor\") and duration (the JSON-array layout of sprite sheets). Images\n"
        "without pixels are left out and named on stderr.\n"
        "'zil add' takes such a JSON file (array or hash form, or one spread over many\n"
        "pictures in \"textures\") back as one image per frame.\n"
        "\n"
        "options:\n"
        "  --range A-B  only images A to B, both included; a range that goes beyond the\n"
        "               last image fails\n"
        "  --columns N  images per row, 1 or more (default: as near a square as can be)\n"
        "  --hash       write \"frames\" as an object keyed by frame name (the JSON-hash\n"
        "               layout): OUT's name without extension, '_' and the image index\n"
        "               in six digits (walk.png, image 3: walk_000003), so the frames of\n"
        "               two sheets loaded into one engine keep apart\n"
        "  --fps N      frames a second, 1 to 1000 (default 10): each frame's\n"
        "               \"duration\" is 1000 / N milliseconds, rounded\n",
        CommandSheet,
    },
    CommandEntry{
        "gif",
        "zil gif LIB OUT.gif [--range A-B] [--fps N]",
        "write a run of images as an animated GIF",
        "Write images A to B (default every image) as an animated GIF that loops\n"
        "forever: each frame shows one image at its offsets on the smallest canvas that\n"
        "holds them all, index 0 transparent, in LIB's colours.\n"
        "\n"
        "options:\n"
        "  --range A-B  only images A to B, both included; a range that goes beyond the\n"
        "               last image fails\n"
        "  --fps N      frames a second, 1 to 50 (default 10): each frame shows for\n"
        "               100 / N hundredths of a second, rounded. Faster rates are\n"
        "               refused, as browsers and players show a delay under 2\n"
        "               hundredths as 10\n",
        CommandGif,
    },
};

}  // namespace

// The std::array converts to a span of const entries over its static storage. Callers see all
// thirteen entries in the listed order and cannot change them, and the span never dangles.
std::span<const CommandEntry> CommandTable() { return kCommands; }

// Looks through the entries in table order and returns the first whose name matches exactly, case
// included. Names such as 'Add', 'help' or an empty name give nullptr, since no entry carries
// them.
const CommandEntry* FindCommand(std::string_view name) {
  // Comparing the const char* Name with a string_view goes through string_view's comparison, so
  // the characters are compared, not the pointers, and `name` need not end in a null character.
  const auto found =
      std::find_if(kCommands.begin(), kCommands.end(), [&](const CommandEntry& entry) { return entry.Name == name; });
  // The pointer points into the static array, so it may be kept for the rest of the run and must
  // not be freed.
  return found == kCommands.end() ? nullptr : &*found;
}

}  // namespace zil::cli
