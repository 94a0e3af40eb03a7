#pragma once
// What each fuzz target does with one input and what it demands of the result. The tests
// that replay the inputs kept under fuzz/regressions/ include this file as well, so a
// finding is replayed through exactly the code path that found it.
//
// Every check returns an empty text when the input was handled soundly (read into a
// library or picture, or refused with a message, nothing else changed), and otherwise
// says what went wrong. Sanitizer reports and crashes are caught by the build itself.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "../tests/support/picture_files.h"
#include "core/document/image_library.h"
#include "core/formats/bitmap/dib.h"
#include "core/formats/bitmap/graphic_errors.h"
#include "core/formats/library/library_file.h"
#include "core/formats/palette/palette_file.h"
#include "core/formats/palette/palette_text.h"
#include "core/formats/png/png_file.h"
#include "core/formats/sprite_sheet/sprite_sheet.h"
#include "core/import_export/bitmap_import.h"
#include "core/recovery/recovery_file.h"

namespace zil::fuzzcheck {

// A fresh folder for the inputs that have to go through a file, removed again at exit.
// In memory (/dev/shm) where there is one, so that writing each input costs little.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code ignored;
    const char* base =
        std::filesystem::is_directory("/dev/shm", ignored) && ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/zil-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return path_; }

  // Writes `bytes` to the file `name` in the folder and returns its path.
  std::string Write(const std::string& name, std::span<const std::uint8_t> bytes) const {
    const std::string file = path_ + "/" + name;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
      const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
      ok = put > 0;
      if (ok) done += static_cast<std::size_t>(put);
    }
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (!ok) {
      std::perror(file.c_str());
      std::abort();
    }
    return file;
  }

 private:
  std::string path_;
};

// Ends the process with the problem when there is one (for the fuzz targets).
inline void Require(const std::string& problem) {
  if (problem.empty()) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", problem.c_str());
  std::abort();
}

// A document with content of its own, so that a load or import that changes a document it
// should have left alone is seen.
inline ImageLibrary SentinelLibrary() {
  ImageLibrary doc;
  for (std::size_t i = 0; i < kPaletteBytes; ++i) doc.Palette[i] = static_cast<std::uint8_t>(i * 29 + 7);
  ImageEntry entry;
  entry.Width = 8;
  entry.Height = 2;
  entry.PX = -3;
  entry.PY = 5;
  entry.Pixels = PixelBuilder(16, 0xA5).Freeze();
  doc.Append(entry);
  return doc;
}

inline std::string DocumentDifference(const ImageLibrary& a, const ImageLibrary& b) {
  if (a.Palette != b.Palette) return "palettes differ";
  if (a.Count() != b.Count())
    return "image counts differ: " + std::to_string(a.Count()) + " and " + std::to_string(b.Count());
  for (int i = 0; i < a.Count(); ++i) {
    const ImageEntry& x = a.At(i);
    const ImageEntry& y = b.At(i);
    if (x.Width != y.Width || x.Height != y.Height || x.PX != y.PX || x.PY != y.PY || x.Pixels != y.Pixels)
      return "image " + std::to_string(i) + " differs";
  }
  return {};
}

// Every entry holds exactly the pixel buffer its width and height call for.
inline std::string EntryProblem(const ImageLibrary& doc) {
  for (int i = 0; i < doc.Count(); ++i) {
    const ImageEntry& entry = doc.At(i);
    if (entry.Width < 0 || entry.Height < 0) return "image " + std::to_string(i) + " has a negative size";
    if (entry.Pixels.size() != entry.PixelSize()) return "image " + std::to_string(i) + " has a wrong buffer size";
  }
  return {};
}

// Counts the gauge calls, to see that every ProgressBegin meets its ProgressEnd.
struct GaugeBalance : ProgressHooks {
  int open = 0;
  int begins = 0;
  bool stepOutside = false;
  void ProgressBegin(int, int) override {
    ++open;
    ++begins;
  }
  void ProgressStep(int) override { stepOutside = stepOutside || open != 1; }
  void ProgressEnd() override { --open; }
  std::string Problem() const {
    if (open != 0 || begins > 1 || stepOutside) return "progress gauge calls out of order";
    return {};
  }
};

// Runs a load or save of a library: true when it succeeds, else false with `reason` set
// to the reason its error gives.
template <typename Call>
bool LoadsWithout(std::string& reason, Call&& call) {
  try {
    call();
    reason.clear();
    return true;
  } catch (const LibraryFileError& error) {
    reason = error.Reason();
    return false;
  }
}

// The library loader, from memory and from a file: both give the same result; a refusal
// carries a reason and leaves the document as it was; a loaded library holds well-formed
// entries and survives a save and a second load unchanged.
inline std::string CheckLibraryInput(std::span<const std::uint8_t> bytes, const ScratchFolder& scratch) {
  const ImageLibrary before = SentinelLibrary();
  ImageLibrary fromBytes = before;
  ImageLibrary fromFile = before;
  GaugeBalance bytesGauge, fileGauge;
  std::string bytesReason, fileReason;
  const bool bytesOk = LoadsWithout(bytesReason, [&] { LoadLibraryBytes(bytes, fromBytes, &bytesGauge); });
  const std::string path = scratch.Write("input.zil", bytes);
  const bool fileOk = LoadsWithout(fileReason, [&] { LoadLibrary(path, fromFile, &fileGauge); });

  if (bytesOk != fileOk || bytesReason != fileReason)
    return "memory and file loads differ: \"" + bytesReason + "\" and \"" + fileReason + "\"";
  if (std::string p = bytesGauge.Problem() + fileGauge.Problem(); !p.empty()) return p;
  if (!bytesOk) {
    if (bytesReason.empty()) return "refused without a reason";
    if (std::string p = DocumentDifference(before, fromBytes); !p.empty())
      return "refused load changed the document: " + p;
    if (std::string p = DocumentDifference(before, fromFile); !p.empty())
      return "refused load changed the document: " + p;
    return {};
  }
  if (!bytesReason.empty()) return "loaded with a reason: " + bytesReason;
  if (std::string p = DocumentDifference(fromBytes, fromFile); !p.empty()) return "memory and file loads differ: " + p;
  if (std::string p = EntryProblem(fromBytes); !p.empty()) return p;

  std::string reason;
  const std::string copy = scratch.Path() + "/copy.zil";
  if (!LoadsWithout(reason, [&] { SaveLibrary(copy, fromBytes); }))
    return "a loaded library could not be saved: " + reason;
  ImageLibrary again = before;
  if (!LoadsWithout(reason, [&] { LoadLibrary(copy, again, nullptr); }))
    return "a saved library could not be loaded: " + reason;
  if (std::string p = DocumentDifference(fromBytes, again); !p.empty())
    return "save and load changed the library: " + p;
  return {};
}

// Where the pixel sums go, so that reading every pixel is not optimised away.
inline volatile unsigned pixelSink = 0;

// The fixed messages of the bitmap class; "DIB is invalid" may say why after a colon.
inline bool KnownGraphicMessage(std::string_view message) {
  for (std::string_view known : {"DIB is invalid", "Stream read error", "PixelFormat in invalid", "DIB cannot be made"})
    if (message == known) return true;
  if (message.starts_with("DIB is invalid: ") && message.size() > 16) return true;
  return message.starts_with("Bitcount in invalid (") && message.ends_with(")");
}

// A PNG file goes to libpng, not to the bitmap reader: its import appends one
// well-formed entry or raises an import error and leaves the document as it was.
inline std::string CheckPngImport(std::span<const std::uint8_t> bytes, const ScratchFolder& scratch) {
  const std::string path = scratch.Write("input.png", bytes);
  const ImageLibrary before = SentinelLibrary();
  ImageLibrary doc = before;
  try {
    ImportBitmapFile(doc, path, kDefaultTransparentIndex);
  } catch (const MissingFileError&) {
    return "an existing file was skipped";
  } catch (const ImportError& error) {
    if (std::strlen(error.what()) == 0) return "import refused without a message";
    if (std::string p = DocumentDifference(before, doc); !p.empty()) return "refused import changed the document: " + p;
    return {};
  } catch (const std::exception& error) {
    return std::string("PNG import raised ") + typeid(error).name() + ": " + error.what();
  }
  if (doc.Count() != before.Count() + 1) return "import did not append exactly one entry";
  if (std::string p = EntryProblem(doc); !p.empty()) return p;
  const ImageEntry& entry = doc.At(doc.Count() - 1);
  // The offsets a grAb chunk gives (x = -PX, y = -PY), else the import defaults.
  std::optional<PngGrab> grab;
  try {
    grab = PngReader(bytes).Grab();
  } catch (const std::exception& error) {
    return std::string("the PNG reader refused what import accepted: ") + error.what();
  }
  const std::int64_t px = grab ? -std::int64_t{grab->X} : kImportedPX;
  const std::int64_t py = grab ? -std::int64_t{grab->Y} : kImportedPY;
  if (entry.PX != px || entry.PY != py) return "imported offsets are wrong";
  if (entry.Width % 4 != 0) return "an imported width is not a multiple of 4";
  return {};
}

// The bitmap reader on the bytes, then the import of the same bytes from a file: the
// reader gives a complete picture or one of its fixed errors, and the import appends one
// well-formed entry or raises an error and leaves the document as it was.
inline std::string CheckBitmapInput(std::span<const std::uint8_t> bytes, const ScratchFolder& scratch) {
  if (HasPngSignature(bytes)) return CheckPngImport(bytes, scratch);
  std::string readerError;
  bool decodeError = false;
  Dib dib;
  try {
    dib.ReadBitmapBytes(bytes);
  } catch (const GraphicError& error) {
    readerError = error.what();
    if (!KnownGraphicMessage(readerError)) return "unknown reader message: " + readerError;
    if (dib.Image() != EmptyImage()) return "a refused bitmap changed the picture";
  } catch (const std::exception& error) {
    return std::string("the reader raised ") + typeid(error).name() + ": " + error.what();
  }
  if (readerError.empty() && !dib.Empty()) {
    try {
      const std::uint8_t* pixels = dib.PixelBuffer();
      if (pixels == nullptr) return "a picture with pixels has no pixel buffer";
      // Read every byte: a buffer shorter than RowBytes * Height shows up under the sanitizer.
      const std::size_t size = static_cast<std::size_t>(dib.RowBytes()) * static_cast<std::size_t>(dib.Height());
      unsigned sum = 0;
      for (std::size_t i = 0; i < size; ++i) sum += pixels[i];
      pixelSink = sum;
    } catch (const GraphicError& error) {
      // Only memory for the decoded pixels can fail here; import may refuse such a picture
      // for its size before it gets that far.
      if (std::string(error.what()) != "DIB cannot be made") return std::string("decoding raised: ") + error.what();
      decodeError = true;
    } catch (const std::exception& error) {
      return std::string("decoding raised ") + typeid(error).name() + ": " + error.what();
    }
  }

  const std::string path = scratch.Write("input.bmp", bytes);
  const ImageLibrary before = SentinelLibrary();
  ImageLibrary doc = before;
  try {
    ImportBitmapFile(doc, path, kDefaultTransparentIndex);
  } catch (const MissingFileError&) {
    return "an existing file was skipped";
  } catch (const ImportError& error) {
    if (!readerError.empty()) return "import refused with its own error what the reader refused: " + readerError;
    if (std::strlen(error.what()) == 0) return "import refused without a message";
    if (std::string p = DocumentDifference(before, doc); !p.empty()) return "refused import changed the document: " + p;
    return {};
  } catch (const GraphicError& error) {
    const bool sameAsReader = error.what() == readerError || (decodeError && KnownGraphicMessage(error.what()));
    if (!sameAsReader)
      return "import and reader differ: \"" + std::string(error.what()) + "\" and \"" + readerError + "\"";
    if (std::string p = DocumentDifference(before, doc); !p.empty()) return "refused import changed the document: " + p;
    return {};
  } catch (const std::exception& error) {
    return std::string("import raised ") + typeid(error).name() + ": " + error.what();
  }
  if (!readerError.empty()) return "import accepted what the reader refused: " + readerError;
  if (doc.Count() != before.Count() + 1) return "import did not append exactly one entry";
  if (std::string p = EntryProblem(doc); !p.empty()) return p;
  const ImageEntry& entry = doc.At(doc.Count() - 1);
  if (entry.PX != kImportedPX || entry.PY != kImportedPY) return "imported offsets are wrong";
  const int width = dib.Empty() ? 0 : RowStride(dib.Width());
  const int height = dib.Empty() ? 0 : dib.Height();
  if (entry.Width != width || entry.Height != height) return "imported size does not match the picture";
  for (int y = 0; y < height; ++y)
    for (int x = dib.Width(); x < width; ++x)
      if (entry.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] !=
          0)
        return "an imported row is not padded with zeros";
  const std::size_t colourBytes = static_cast<std::size_t>(dib.FileColorCount()) * 4;
  if (colourBytes > kPaletteBytes ||
      !std::equal(doc.Palette.begin() + colourBytes, doc.Palette.end(), before.Palette.begin() + colourBytes))
    return "import changed colours that the file does not give";
  return {};
}

// The palette text reader, from memory and from a file, gives the same colours and never
// changes the reserved bytes; reading a regular file always succeeds.
inline std::string CheckPaletteInput(std::span<const std::uint8_t> bytes, const ScratchFolder& scratch) {
  PaletteBytes start{};
  for (std::size_t i = 0; i < kPaletteBytes; ++i) start[i] = static_cast<std::uint8_t>(i * 13 + 1);
  PaletteBytes fromText = start;
  ApplyPaletteText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), fromText);
  PaletteBytes fromFile = start;
  try {
    LoadPaletteText(scratch.Write("input.pal", bytes), fromFile);
  } catch (const Error& error) {
    return std::string("a regular file could not be read: ") + error.what();
  }
  if (fromText != fromFile) return "memory and file readings differ";
  for (std::size_t i = 3; i < kPaletteBytes; i += 4)
    if (fromText[i] != start[i]) return "a reserved byte changed";
  return {};
}

// The palette file reader on the bytes and on a file of them: both give the same colours
// or the same refusal, which names the file; the count is 0 to 256 and leaves the colours
// after it black; loading leaves reserved bytes and the colours after the count alone.
inline std::string CheckPaletteFileInput(std::span<const std::uint8_t> bytes, const ScratchFolder& scratch) {
  const std::string path = scratch.Write("input.palette", bytes);
  PaletteColours fromBytes;
  PaletteColours fromFile;
  std::string bytesError = "-";
  std::string fileError = "-";
  try {
    fromBytes = ReadPaletteColours(bytes, path);
  } catch (const Error& error) {
    bytesError = error.what();
  } catch (const std::exception& error) {
    return std::string("reading the bytes raised ") + typeid(error).name() + ": " + error.what();
  }
  try {
    fromFile = ReadPaletteColours(path);
  } catch (const Error& error) {
    fileError = error.what();
  } catch (const std::exception& error) {
    return std::string("reading the file raised ") + typeid(error).name() + ": " + error.what();
  }
  if (bytesError != fileError) return "the bytes and the file are read differently: " + bytesError + " / " + fileError;
  if (bytesError != "-") return bytesError.starts_with(path) ? "" : "a refusal does not name the file: " + bytesError;
  if (fromBytes.Count != fromFile.Count || fromBytes.Colours != fromFile.Colours)
    return "the bytes and the file give different colours";
  if (fromBytes.Count < 0 || fromBytes.Count > 256) return "a colour count out of range";
  const auto unused = fromBytes.Colours.begin() + static_cast<std::ptrdiff_t>(fromBytes.Count) * 4;
  if (std::any_of(unused, fromBytes.Colours.end(), [](std::uint8_t b) { return b != 0; }))
    return "colours past the count are set";
  PaletteBytes start{};
  for (std::size_t i = 0; i < kPaletteBytes; ++i) start[i] = static_cast<std::uint8_t>(i * 13 + 1);
  const PaletteBytes loaded = WithColours(start, fromBytes);
  for (std::size_t i = 3; i < kPaletteBytes; i += 4)
    if (loaded[i] != start[i]) return "a reserved byte changed";
  const auto kept = static_cast<std::ptrdiff_t>(fromBytes.Count) * 4;
  if (!std::equal(loaded.begin() + kept, loaded.end(), start.begin() + kept)) return "colours past the count changed";
  return {};
}

// The input with both checksums of a recovery file set to match, where its header leaves
// room for them, so that the reader gets past them to the texts and the library.
inline std::vector<std::uint8_t> WithRecoveryChecksums(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> fixed(bytes.begin(), bytes.end());
  auto length = [&](std::size_t at) {
    return std::uint64_t{fixed[at]} | (std::uint64_t{fixed[at + 1]} << 8) | (std::uint64_t{fixed[at + 2]} << 16) |
           (std::uint64_t{fixed[at + 3]} << 24);
  };
  auto setCrc = [&](std::size_t at) {
    const auto crc = static_cast<std::uint32_t>(::crc32(0, fixed.data(), static_cast<uInt>(at)));
    for (int i = 0; i < 4; ++i) fixed[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
  };
  if (fixed.size() < 36) return fixed;
  const std::uint64_t textsEnd = 32 + length(12) + length(16);
  if (textsEnd + 8 > fixed.size()) return fixed;
  setCrc(static_cast<std::size_t>(textsEnd));
  setCrc(fixed.size() - 4);
  return fixed;
}

// The recovery file reader, from memory and from a file, on the input as it is and with
// its checksums made to match: both readings agree; a refusal carries its reason (and the
// path, from a file); caption and path alone read as in the whole file; what is read is
// well-formed, unsaved, and comes back the same from a file written anew.
inline std::string CheckRecoveryOnce(std::span<const std::uint8_t> bytes, const ScratchFolder& scratch) {
  const std::string path = scratch.Write("input.zilrec", bytes);
  std::string bytesReason, fileReason;
  RecoverySnapshot fromBytes, fromFile;
  try {
    fromBytes = ReadRecoveryBytes(bytes);
  } catch (const RecoveryFileError& error) {
    bytesReason = error.what();
  }
  try {
    fromFile = ReadRecoveryFile(path);
  } catch (const RecoveryFileError& error) {
    fileReason = error.what();
  }
  const std::string prefix = "cannot restore " + path + ": ";
  if (bytesReason.empty() != fileReason.empty() || (!fileReason.empty() && fileReason != prefix + bytesReason))
    return "memory and file readings differ: \"" + bytesReason + "\" and \"" + fileReason + "\"";
  if (!bytesReason.empty()) return {};

  if (std::string p = DocumentDifference(fromBytes.Library, fromFile.Library); !p.empty())
    return "memory and file readings differ: " + p;
  if (fromBytes.Info.Caption != fromFile.Info.Caption || fromBytes.Info.OriginalPath != fromFile.Info.OriginalPath ||
      fromBytes.Info.LastChange != fromFile.Info.LastChange)
    return "memory and file readings differ in caption, path or time";
  if (std::string p = EntryProblem(fromBytes.Library); !p.empty()) return p;
  try {
    const RecoveryInfo info = ReadRecoveryInfo(path);
    if (info.Caption != fromBytes.Info.Caption || info.OriginalPath != fromBytes.Info.OriginalPath ||
        info.LastChange != fromBytes.Info.LastChange)
      return "caption, path and time read alone differ from the whole file";
  } catch (const Error& error) {
    return std::string("caption and path alone refused from a file read whole: ") + error.what();
  }

  const std::string copy = scratch.Path() + "/copy.zilrec";
  try {
    WriteRecoveryFile(copy, fromBytes);
    const RecoverySnapshot again = ReadRecoveryFile(copy);
    if (std::string p = DocumentDifference(fromBytes.Library, again.Library); !p.empty())
      return "writing and reading changed the library: " + p;
    if (again.Info.Caption != fromBytes.Info.Caption || again.Info.OriginalPath != fromBytes.Info.OriginalPath ||
        again.Info.LastChange != fromBytes.Info.LastChange)
      return "writing and reading changed caption, path or time";
  } catch (const Error& error) {
    return std::string("a recovered document could not be written and read again: ") + error.what();
  }
  return {};
}

inline std::string CheckRecoveryInput(std::span<const std::uint8_t> bytes, const ScratchFolder& scratch) {
  if (std::string p = CheckRecoveryOnce(bytes, scratch); !p.empty()) return p;
  const std::vector<std::uint8_t> fixed = WithRecoveryChecksums(bytes);
  if (std::string p = CheckRecoveryOnce(fixed, scratch); !p.empty()) return "with matching checksums: " + p;
  return {};
}

// The picture every sheet input that names "sheet.png" is cut from: 40 x 24, indexed.
inline void WriteSheetPicture(const ScratchFolder& scratch) {
  std::vector<std::uint8_t> pixels(40 * 24);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 13 + 1);
  PaletteBytes colours{};
  for (std::size_t i = 0; i < kPaletteBytes; ++i) colours[i] = static_cast<std::uint8_t>(i * 3);
  test_support::WritePngFile8(scratch.Path() + "/sheet.png", 40, 24, pixels.data(), 40, colours);
}

// A sheet's JSON text: it reads as a description of sound frames, or is refused with a
// message naming the file; whatever reads is told as a sheet by its content. A text that
// names "sheet.png" (see WriteSheetPicture) is imported as well: one well-formed image per
// frame with the offsets read, or a refusal that leaves the document as it was.
inline std::string CheckSpriteSheetInput(std::span<const std::uint8_t> bytes, const ScratchFolder& scratch) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  SpriteSheetDescription sheet;
  try {
    sheet = ParseSpriteSheet(text, "input.json");
  } catch (const ImportError& error) {
    if (!std::string_view(error.what()).starts_with("input.json: ")) return "a refusal does not name the file";
    return {};
  } catch (const std::exception& error) {
    return std::string("parsing raised ") + typeid(error).name() + ": " + error.what();
  }
  if (!LooksLikeSpriteSheet(bytes)) return "a sheet that reads is not told as one";
  if (sheet.Frames.empty() || sheet.ImageNames.empty()) return "a sheet without frames or picture reads";
  for (const SpriteSheetFrame& frame : sheet.Frames) {
    if (frame.Width < 1 || frame.Width > 32764 || frame.Height < 1 || frame.Height > 32767 || frame.X < 0 ||
        frame.Y < 0)
      return "a frame of an impossible size reads";
  }
  for (const std::string& name : sheet.ImageNames) {
    if (name != "sheet.png") return {};
  }

  const std::string path = scratch.Write("input.json", bytes);
  const ImageLibrary before = SentinelLibrary();
  ImageLibrary doc = before;
  try {
    ImportSpriteSheet(doc, path, kDefaultTransparentIndex);
  } catch (const ImportError& error) {
    if (!std::string_view(error.what()).starts_with(path + ": ")) return "an import refusal does not name the file";
    if (std::string p = DocumentDifference(before, doc); !p.empty()) return "refused import changed the document: " + p;
    return {};
  } catch (const std::exception& error) {
    return std::string("import raised ") + typeid(error).name() + ": " + error.what();
  }
  if (doc.Count() != before.Count() + static_cast<int>(sheet.Frames.size())) return "not one image per frame";
  if (std::string p = EntryProblem(doc); !p.empty()) return p;
  for (std::size_t i = 0; i < sheet.Frames.size(); ++i) {
    const ImageEntry& entry = doc.At(before.Count() + static_cast<int>(i));
    const SpriteSheetFrame& frame = sheet.Frames[i];
    if (entry.Width != RowStride(frame.Width) || entry.Height != frame.Height || entry.PX != frame.PX ||
        entry.PY != frame.PY)
      return "image " + std::to_string(i) + " is not its frame";
  }
  return {};
}

}  // namespace zil::fuzzcheck
