/*
 * Carries out the `zil` subcommands new, info, add, copy, export, offsets, flip and trim, each
 * given the words after its name. Every command first reads and checks its arguments, throwing
 * CommandError, and only then loads a library with Load, so a wrong use is reported before any
 * library is read. The editing commands split off the library and --range with SplitRangeArguments
 * and bound the run with RangeIn. They compute the whole change through the core before applying
 * it, and turn a core refusal into an error naming the library through ThrowForLibrary. Where a
 * command rewrites the library, SaveLibraryFile comes after all the work, so an exception before
 * it leaves the file as it was.
 */
#include "cli/commands.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "cli/command_arguments.h"
#include "cli/library_saving.h"
#include "cli/terminal_progress.h"
#include "core/edits/image_range.h"
#include "core/edits/range_flip.h"
#include "core/edits/range_offsets.h"
#include "core/edits/range_trim.h"
#include "core/file_access/file_path.h"
#include "core/formats/bitmap/graphic_errors.h"
#include "core/formats/library/library_file.h"
#include "core/formats/offsets_text/offsets_text.h"
#include "core/formats/sprite_sheet/sprite_sheet.h"
#include "core/import_export/bitmap_import.h"
#include "core/import_export/image_export.h"

namespace zil::cli {

namespace fs = std::filesystem;

namespace {

// What `zil offsets` is to do, read from its options before the library is loaded, so
// that a wrong use is told as such.
struct OffsetsAction {
  // The defaults only fill fields the chosen kind never reads. ParseOffsetsAction sets kind in
  // every branch that returns. x and y are read only for Shift and Set, anchor only for Anchor,
  // and file only for Export and Import.
  enum class Kind { Shift, Set, Anchor, Export, Import } kind = Kind::Shift;
  int x = 0, y = 0;
  Anchor anchor = Anchor::BottomCentre;
  std::string file;  // the offsets text of --export and --import
};

// Reads exactly one action from the words left after the library and --range. The action's option
// comes first, followed by exactly as many values as it takes.
OffsetsAction ParseOffsetsAction(const Arguments& options) {
  // `count` includes the option itself, so --shift takes 3 and --anchor 2. With too few words,
  // '--shift 5' has 2 of 3 and gives '--shift needs 2 values'. With too many, a following option
  // means two actions were given, as in '--set 1 2 --anchor bottom'; any other extra word is
  // reported as such. options[0] is safe here because the empty case is refused before expect
  // runs.
  const auto expect = [&](std::size_t count) {
    if (options.size() < count) {
      throw CommandError(options[0] +
                         (count == 2 ? " needs a value" : " needs " + std::to_string(count - 1) + " values"));
    }
    if (options.size() > count) {
      if (IsOption(options[count])) throw CommandError("give one of --shift, --set, --anchor, --export and --import");
      throw CommandError("extra argument '" + options[count] + "'");
    }
  };
  if (options.empty()) throw CommandError("missing --shift, --set, --anchor, --export or --import");
  OffsetsAction action;
  if (options[0] == "--shift" || options[0] == "--set") {
    expect(3);
    const bool shift = options[0] == "--shift";
    action.kind = shift ? OffsetsAction::Kind::Shift : OffsetsAction::Kind::Set;
    // ParseInteger names DX and DY or X and Y in its error, matching the form that was used.
    action.x = ParseInteger(options[1], shift ? "DX" : "X");
    action.y = ParseInteger(options[2], shift ? "DY" : "Y");
  } else if (options[0] == "--anchor") {
    expect(2);
    action.kind = OffsetsAction::Kind::Anchor;
    // Only these two exact words are accepted; any other spelling is refused with the two choices.
    if (options[1] == "bottom") {
      action.anchor = Anchor::BottomCentre;
    } else if (options[1] == "centre") {
      action.anchor = Anchor::Centre;
    } else {
      throw CommandError("unknown anchor '" + options[1] + "': expected bottom or centre");
    }
  } else if (options[0] == "--export" || options[0] == "--import") {
    expect(2);
    action.kind = options[0] == "--export" ? OffsetsAction::Kind::Export : OffsetsAction::Kind::Import;
    action.file = options[1];
  } else if (IsOption(options[0])) {
    ThrowUnknownOption(options[0]);
  } else {
    throw CommandError("extra argument '" + options[0] + "'");
  }
  return action;
}

// Export and Import have no offsets to compute and give an empty set. CommandOffsets sends them to
// ExchangeOffsetsText before this point.
OffsetPairs NewOffsets(const ImageLibrary& doc, ImageRange range, const OffsetsAction& action) {
  switch (action.kind) {
    case OffsetsAction::Kind::Shift: return ShiftedOffsets(doc, range, action.x, action.y);
    case OffsetsAction::Kind::Set: return SetOffsets(doc, range, action.x, action.y);
    case OffsetsAction::Kind::Anchor: return AnchoredOffsets(doc, range, action.anchor);
    case OffsetsAction::Kind::Export:
    case OffsetsAction::Kind::Import: break;
  }
  return {};
}

// Every image's offsets out to a text, or the offsets a text gives in: the whole text or,
// at its first bad line, nothing.
void ExchangeOffsetsText(const std::string& library, const OffsetsAction& action) {
  ImageLibrary doc = Load(library);
  if (action.kind == OffsetsAction::Kind::Export) {
    // The library's name is passed for the text's comment line.
    WriteOffsetsText(action.file, doc, FileNameOf(library));
    return;
  }
  // The image count bounds the indexes the text may name. The whole text is read before anything
  // changes, so a refused line leaves doc and the file as they were.
  const OffsetsRun run = OffsetsRunOf(doc, ReadOffsetsText(action.file, doc.Count()));
  // An empty run changes nothing, so the file is not rewritten.
  if (run.Offsets.empty()) return;
  ApplyOffsets(doc, run.First, run.Offsets);
  SaveLibraryFile(library, doc);
}

}  // namespace

void CommandNew(const Arguments& args) {
  ExpectArguments(args, 1);
  // A default ImageLibrary is the empty library; saving it replaces any library of that name.
  SaveLibraryFile(args[0], ImageLibrary());
}

void CommandInfo(const Arguments& args) {
  ExpectArguments(args, 1);
  const ImageLibrary doc = Load(args[0]);
  // The output follows the format given under `zil info`: a count line, then one line per image
  // from index 0.
  std::printf("images: %d\n", doc.Count());
  for (int i = 0; i < doc.Count(); ++i) {
    const ImageEntry& entry = doc.At(i);
    std::printf("%d %d %d %d %d\n", i, entry.Width, entry.Height, entry.PX, entry.PY);
  }
}

void CommandAdd(const Arguments& args) {
  int transparent = kDefaultTransparentIndex;
  std::size_t first = 0;
  // --transparent counts only as the first word. Anywhere else, the scan below rejects it as an
  // unknown option, as in 'zil add lib --transparent 0 a.bmp'.
  if (!args.empty() && args[0] == "--transparent") {
    if (args.size() < 2) throw CommandError("--transparent needs a value N");
    transparent = ParseInteger(args[1], "the transparent index");
    // Values outside one palette index are refused before any file is read.
    if (transparent < 0 || transparent > 255) {
      throw CommandError("the transparent index must be 0 to 255: " + args[1]);
    }
    first = 2;
  }
  // Every remaining word is checked before the library is loaded, so a misplaced option fails as a
  // wrong use with nothing done.
  for (std::size_t i = first; i < args.size(); ++i) {
    if (IsOption(args[i])) ThrowUnknownOption(args[i]);
  }
  // LIB and at least one FILE are needed, so with '--transparent 7' given, four words are the
  // least.
  if (args.size() < first + 2) throw CommandError("missing arguments");

  const std::string& library = args[first];
  std::error_code error;
  // The error_code overload of exists does not throw. When the library is missing, or its
  // existence cannot be checked, work starts from an empty library, which the save at the end
  // creates.
  ImageLibrary doc = fs::exists(library, error) ? Load(library) : ImageLibrary();

  TerminalProgress progress("importing");
  const int files = static_cast<int>(args.size() - first - 1);
  // The gauge runs over file positions 0 to files - 1, one step per file.
  progress.ProgressBegin(0, files - 1);
  for (std::size_t i = first + 1; i < args.size(); ++i) {
    const std::string& bitmap = args[i];
    try {
      // A sprite sheet's JSON file brings one image per frame; it is told by its content.
      ImportPictureOrSheet(doc, bitmap, transparent);
    } catch (const GraphicError& failure) {
      // The bitmap reader's fixed messages do not name the file.
      throw Error(bitmap + ": " + failure.what());
    }
    progress.ProgressStep(1);
  }
  progress.ProgressEnd();
  // Saving only after the loop means an exception from any file skips the save, so LIB stays as it
  // was.
  SaveLibraryFile(library, doc);
}

void CommandCopy(const Arguments& args) {
  ExpectArguments(args, 2);
  // SRC is only loaded, never written; DST gets the loaded library.
  SaveLibraryFile(args[1], Load(args[0]));
}

void CommandExport(const Arguments& args) {
  ExportFormat format = ExportFormat::Bmp;
  std::size_t first = 0;
  // --png is recognised only as the first word.
  if (!args.empty() && args[0] == "--png") {
    format = ExportFormat::Png;
    first = 1;
  }
  // Checking only the words after an optional --png makes a --png anywhere else an unknown option,
  // and requires exactly LIB and DIR.
  ExpectArguments(Arguments(args.begin() + static_cast<std::ptrdiff_t>(first), args.end()), 2);
  const ImageLibrary doc = Load(args[first]);
  ExportFolder folder(args[first + 1]);
  TerminalProgress progress("exporting");
  progress.ProgressBegin(0, doc.Count() - 1);
  for (int i = 0; i < doc.Count(); ++i) {
    folder.WriteImage(i, doc.At(i), doc.Palette, format);
    progress.ProgressStep(1);
  }
  progress.ProgressEnd();
  // Commit runs only after every image has gone through WriteImage, so an exception from any write
  // skips it.
  folder.Commit();
  // Images left out are reported as a note on stderr, not as a failure, so the command still
  // succeeds.
  if (!folder.LeftOut().empty()) std::fprintf(stderr, "zil: note: %s\n", LeftOutMessage(folder.LeftOut()).c_str());
}

void CommandOffsets(const Arguments& args) {
  const RangeArguments split = SplitRangeArguments(args);
  // The action is read before Load, so a wrong use is reported before the library is opened.
  const OffsetsAction action = ParseOffsetsAction(split.options);
  if (action.kind == OffsetsAction::Kind::Export || action.kind == OffsetsAction::Kind::Import) {
    // The text names its own indexes, so --range is refused rather than ignored.
    if (split.range) throw CommandError("--range does not go with --export or --import: the text names its images");
    ExchangeOffsetsText(split.library, action);
    return;
  }
  ImageLibrary doc = Load(split.library);
  const ImageRange range = RangeIn(doc, split.library, split.range);
  OffsetPairs offsets;
  // All new offsets are computed before any is applied. A core refusal, such as an offset leaving
  // -32768 to 32767, is rethrown naming the library, and nothing is saved.
  try {
    offsets = NewOffsets(doc, range, action);
  } catch (const Error& error) {
    ThrowForLibrary(split.library, error);
  }
  ApplyOffsets(doc, range.First, offsets);
  SaveLibraryFile(split.library, doc);
}

// The axis of `zil flip`: exactly one of --horizontal and --vertical.
FlipAxis ParseFlipAxis(const Arguments& options) {
  // Exactly one word must remain. No word, a second axis as in '--horizontal --vertical', or a
  // stray word are each refused with their own message.
  if (options.empty()) throw CommandError("missing --horizontal or --vertical");
  if (options.size() > 1) {
    if (IsOption(options[1])) throw CommandError("give one of --horizontal and --vertical");
    throw CommandError("extra argument '" + options[1] + "'");
  }
  if (options[0] == "--horizontal") return FlipAxis::Horizontal;
  if (options[0] == "--vertical") return FlipAxis::Vertical;
  // A word other than the two axes is an unknown option when it looks like one, and otherwise an
  // extra argument, such as a second library name.
  if (IsOption(options[0])) ThrowUnknownOption(options[0]);
  throw CommandError("extra argument '" + options[0] + "'");
}

void CommandFlip(const Arguments& args) {
  const RangeArguments split = SplitRangeArguments(args);
  const FlipAxis axis = ParseFlipAxis(split.options);
  ImageLibrary doc = Load(split.library);
  const ImageRange range = RangeIn(doc, split.library, split.range);
  std::vector<PlacedEntry> flipped;
  try {
    // The flipped entries are computed in full first. A refused offset is rethrown naming the
    // library, and doc is never saved, so the file stays unchanged.
    flipped = FlippedEntries(doc, range, axis);
  } catch (const Error& error) {
    ThrowForLibrary(split.library, error);
  }
  ExchangeEntries(doc, flipped);
  SaveLibraryFile(split.library, doc);
}

void CommandTrim(const Arguments& args) {
  const RangeArguments split = SplitRangeArguments(args);
  // Trim takes no option besides --range, so any other word left over is refused.
  ExpectArguments(split.options, 0);
  ImageLibrary doc = Load(split.library);
  const ImageRange range = RangeIn(doc, split.library, split.range);
  TrimResult trim;
  try {
    trim = TrimmedEntries(doc, range);
  } catch (const Error& error) {
    ThrowForLibrary(split.library, error);
  }
  // When nothing was trimmed the file is not rewritten, yet the count line below is still printed.
  if (!trim.Changed.empty()) {
    ExchangeEntries(doc, trim.Changed);
    SaveLibraryFile(split.library, doc);
  }
  // %zu matches the size of Changed; BytesSaved is printed with the PRId64 macro from <cinttypes>.
  std::printf("trimmed %zu images, %" PRId64 " bytes saved\n", trim.Changed.size(), trim.BytesSaved);
}

}  // namespace zil::cli
