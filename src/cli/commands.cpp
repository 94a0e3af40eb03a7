#include "cli/commands.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "cli/terminal_progress.h"
#include "core/bitmap_import.h"
#include "core/graphic_errors.h"
#include "core/image_export.h"
#include "core/library_file.h"
#include "core/palette_text.h"

namespace zil::cli {

namespace fs = std::filesystem;

namespace {

void ExpectCount(const Arguments& args, std::size_t count, const char* usage) {
  if (args.size() != count) throw CommandError(std::string("usage: ") + usage);
}

ImageLibrary Load(const std::string& path) {
  ImageLibrary doc;
  TerminalProgress progress("loading");
  LoadLibrary(path, doc, &progress);
  return doc;
}

int ParseInteger(const std::string& text, const char* what) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) throw CommandError(std::string(what) + " is not an integer: " + text);
  return value;
}

}  // namespace

void CommandNew(const Arguments& args) {
  ExpectCount(args, 1, "zil new LIB");
  SaveLibrary(args[0], ImageLibrary());
}

void CommandInfo(const Arguments& args) {
  ExpectCount(args, 1, "zil info LIB");
  const ImageLibrary doc = Load(args[0]);
  std::printf("images: %d\n", doc.Count());
  for (int i = 0; i < doc.Count(); ++i) {
    const ImageEntry& entry = doc.At(i);
    std::printf("%d %d %d %d %d\n", i, entry.Width, entry.Height, entry.PX, entry.PY);
  }
}

void CommandAdd(const Arguments& args) {
  const char* usage = "zil add [--transparent N] LIB FILE...";
  int transparent = kDefaultTransparentIndex;
  std::size_t first = 0;
  if (!args.empty() && args[0] == "--transparent") {
    if (args.size() < 2) throw CommandError(std::string("usage: ") + usage);
    transparent = ParseInteger(args[1], "the transparent index");
    first = 2;
  }
  if (args.size() < first + 2) throw CommandError(std::string("usage: ") + usage);

  const std::string& library = args[first];
  std::error_code error;
  ImageLibrary doc = fs::exists(library, error) ? Load(library) : ImageLibrary();

  TerminalProgress progress("importing");
  const int files = static_cast<int>(args.size() - first - 1);
  progress.ProgressBegin(0, files - 1);
  for (std::size_t i = first + 1; i < args.size(); ++i) {
    const std::string& bitmap = args[i];
    try {
      ImportBitmapFile(doc, bitmap, transparent);
    } catch (const GraphicError& failure) {
      // The bitmap reader's fixed messages do not name the file.
      throw CommandError(bitmap + ": " + failure.what());
    }
    progress.ProgressStep(1);
  }
  progress.ProgressEnd();
  SaveLibrary(library, doc);
}

void CommandPalette(const Arguments& args) {
  ExpectCount(args, 2, "zil palette LIB PALTEXT");
  ImageLibrary doc = Load(args[0]);
  LoadPaletteText(args[1], doc.Palette);
  SaveLibrary(args[0], doc);
}

void CommandCopy(const Arguments& args) {
  ExpectCount(args, 2, "zil copy SRC DST");
  SaveLibrary(args[1], Load(args[0]));
}

void CommandExport(const Arguments& args) {
  const char* usage = "zil export [--png] LIB DIR";
  ExportFormat format = ExportFormat::Bmp;
  std::size_t first = 0;
  if (!args.empty() && args[0] == "--png") {
    format = ExportFormat::Png;
    first = 1;
  }
  if (args.size() != first + 2) throw CommandError(std::string("usage: ") + usage);
  const ImageLibrary doc = Load(args[first]);
  ExportFolder folder(args[first + 1]);
  TerminalProgress progress("exporting");
  progress.ProgressBegin(0, doc.Count() - 1);
  for (int i = 0; i < doc.Count(); ++i) {
    folder.WriteImage(i, doc.At(i), doc.Palette, format);
    progress.ProgressStep(1);
  }
  progress.ProgressEnd();
  folder.Commit();
}

}  // namespace zil::cli
