/*
 * Reads palette colours from PNG, bitmap, GIMP palette, colour table or palette text files, and
 * writes the last three kinds. KindOf picks the kind from the first bytes and the whole file's
 * size. Each reader then fills a PaletteColours with blue, green, red, 0 entries and a count.
 * WithColours copies those entries over an existing palette, so a short palette replaces only the
 * palette's first entries. Reading by path looks at 16 bytes first, streams palette texts through
 * LoadPaletteText, and reads other kinds whole within a size limit. Writing chooses the kind from
 * the extension and replaces the file atomically.
 */
#include "core/formats/palette/palette_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "core/file_access/atomic_file.h"
#include "core/file_access/file_path.h"
#include "core/file_access/regular_file.h"
#include "core/formats/bitmap/dib.h"
#include "core/formats/bitmap/graphic_errors.h"
#include "core/formats/palette/palette_text.h"
#include "core/formats/png/png_file.h"

namespace zil {

namespace {

enum class PaletteKind { Png, Bitmap, Gimp, ColourTable, Text };

constexpr std::string_view kGimpHeader = "GIMP Palette";
constexpr std::string_view kTextHeader = "JASC-PAL";
constexpr std::size_t kColourTableBytes = 768;
constexpr std::size_t kColourTableWithCountBytes = 772;
// Bytes enough to tell every kind apart but the palette text (which takes the rest).
constexpr std::size_t kKindBytes = 16;

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view text) {
  return bytes.size() >= text.size() && std::memcmp(bytes.data(), text.data(), text.size()) == 0;
}

// Big-endian: the bytes 0x01 0x00 give 256.
std::uint32_t BE16(const std::uint8_t* at) { return (std::uint32_t{at[0]} << 8) | at[1]; }

// The colour count of a 772-byte colour table's trailer, or 0 when it is no such
// trailer (then the file is not a colour table). A count of 0 stands for the whole
// table, as all 768 bytes of colours are there.
int TrailerCount(std::span<const std::uint8_t> bytes) {
  const std::uint32_t count = BE16(bytes.data() + kColourTableBytes);
  // A count above 256 means the file has no trailer, and it is then read as a palette text.
  if (count > 256) return 0;
  return count == 0 ? 256 : static_cast<int>(count);
}

// `size` is the whole file's, which `head` (its first bytes) may not all be.
PaletteKind KindOf(std::span<const std::uint8_t> head, std::uint64_t size) {
  // Signatures are checked before sizes, so a 768-byte PNG, bitmap, GIMP palette or palette text
  // keeps its own kind.
  if (HasPngSignature(head)) return PaletteKind::Png;
  if (StartsWith(head, "BM")) return PaletteKind::Bitmap;
  if (StartsWith(head, kGimpHeader)) {
    // Blanks may trail the header, as in files edited by hand; `head` may end among them.
    std::span<const std::uint8_t> rest = head.subspan(kGimpHeader.size());
    while (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest = rest.subspan(1);
    // The header must end its line: "GIMP Palettes" falls through to the checks below.
    if (rest.empty() || rest[0] == '\r' || rest[0] == '\n') return PaletteKind::Gimp;
  }
  if (StartsWith(head, kTextHeader)) return PaletteKind::Text;
  // These sizes are the whole file's, so a read by path can decide them from its first 16 bytes.
  if (size == kColourTableBytes) return PaletteKind::ColourTable;
  if (size == kColourTableWithCountBytes) return PaletteKind::ColourTable;
  return PaletteKind::Text;
}

void SetColour(PaletteColours& colours, int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  // Four bytes per entry; the fourth is left as it was, which is zero in a new PaletteColours.
  std::uint8_t* entry = colours.Colours.data() + static_cast<std::size_t>(index) * 4;
  entry[0] = blue;
  entry[1] = green;
  entry[2] = red;
}

[[noreturn]] void NoColourTable(const std::string& path) {
  throw Error(path + ": the picture has no colour table (only indexed PNG files and 1-, 4- and 8-bit bitmaps do)");
}

PaletteColours PngColours(std::span<const std::uint8_t> bytes, const std::string& path) {
  PaletteColours colours;
  try {
    const PngReader reader(bytes);
    // A PNG without a palette, or with an empty one, is refused.
    if (!reader.Indexed() || reader.ColourCount() == 0) NoColourTable(path);
    colours.Count = reader.ColourCount();
    colours.Colours = reader.Colours();
  } catch (const PngError& error) {
    throw Error(path + ": the PNG file is damaged or cannot be read (" + error.what() + ")");
  }
  return colours;
}

PaletteColours BitmapColours(std::span<const std::uint8_t> bytes, const std::string& path) {
  Dib dib;
  try {
    dib.ReadBitmapBytes(bytes);
  } catch (const GraphicError& error) {
    throw Error(path + ": " + error.what());
  }
  const int bits = dib.BitCount();
  if ((bits != 1 && bits != 4 && bits != 8) || dib.FileColorCount() == 0) NoColourTable(path);
  PaletteColours colours;
  colours.Count = std::min(dib.FileColorCount(), 256);
  std::copy(dib.Colors.begin(), dib.Colors.end(), colours.Colours.begin());
  // Each entry's fourth byte is cleared to the 0 that a palette entry holds.
  for (std::size_t i = 3; i < colours.Colours.size(); i += 4) colours.Colours[i] = 0;
  return colours;
}

PaletteColours ColourTableColours(std::span<const std::uint8_t> bytes) {
  PaletteColours colours;
  // A trailer count of 16 gives Count 16 and leaves entries 16 to 255 zero.
  colours.Count = bytes.size() == kColourTableWithCountBytes ? TrailerCount(bytes) : 256;
  for (int i = 0; i < colours.Count; ++i) {
    const std::uint8_t* rgb = bytes.data() + static_cast<std::size_t>(i) * 3;
    SetColour(colours, i, rgb[0], rgb[1], rgb[2]);
  }
  return colours;
}

// CR counts as blank, so lines ending in CR LF trim like lines ending in LF.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// One channel of a colour line: a whole number 0 to 255 and the blanks after it.
bool ReadChannel(std::string_view& text, std::uint8_t& value) {
  std::size_t digits = 0;
  int number = 0;
  // At most four digits are read, so the number cannot overflow; a fifth digit then fails the
  // blank test. "0255" gives 255, and "256" fails the range check.
  while (digits < text.size() && digits < 4 && text[digits] >= '0' && text[digits] <= '9') {
    number = number * 10 + (text[digits] - '0');
    ++digits;
  }
  if (digits == 0 || number > 255) return false;
  // The digits must end the text or meet a blank: "12a" is refused rather than read as 12.
  if (digits < text.size() && !IsBlank(text[digits])) return false;
  value = static_cast<std::uint8_t>(number);
  text = Trimmed(text.substr(digits));
  return true;
}

// "R G B" or "R G B name" with values 0 to 255; with `alpha`, "R G B A [name]", whose
// alpha is read (so that it is checked) but not kept, as a palette has no alpha.
bool ReadColourLine(std::string_view line, bool alpha, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) {
  std::uint8_t unused = 0;
  // Text after the last channel, such as a colour name, is not checked.
  return ReadChannel(line, red) && ReadChannel(line, green) && ReadChannel(line, blue) &&
         (!alpha || ReadChannel(line, unused));
}

// The channels a "Channels:" line names: false for RGB, true for RGBA; refuses others.
bool ChannelsWithAlpha(std::string_view line, const std::string& where) {
  const std::string_view channels = Trimmed(line.substr(std::string_view("Channels:").size()));
  if (channels == "RGB") return false;
  if (channels == "RGBA") return true;
  throw Error(where + ": unknown channels '" + std::string(channels) + "' (RGB or RGBA are read)");
}

constexpr int kMaxPaletteColours = 256;

PaletteColours GimpColours(std::span<const std::uint8_t> bytes, const std::string& path) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  PaletteColours colours;
  bool alpha = false;
  int colourLines = 0;
  std::size_t start = 0;
  // Every line is counted, skipped ones included, so messages name the line an editor shows.
  for (int lineNumber = 1; start < text.size(); ++lineNumber) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = Trimmed(text.substr(start, end - start));
    // With no '\n' left, end is the size and start moves past it, which ends the loop after the
    // last line.
    start = end + 1;
    if (lineNumber == 1 || line.empty() || line.front() == '#' || line.starts_with("Name:") ||
        line.starts_with("Columns:")) {
      continue;
    }
    const std::string where = path + ": line " + std::to_string(lineNumber);
    if (line.starts_with("Channels:")) {
      alpha = ChannelsWithAlpha(line, where);
      continue;
    }
    std::uint8_t red = 0, green = 0, blue = 0;
    if (!ReadColourLine(line, alpha, red, green, blue)) {
      throw Error(where + (alpha ? ": expected a colour 'R G B A' (0 to 255 each), optionally followed by a name"
                                 : ": expected a colour 'R G B' (0 to 255 each), optionally followed by a name"));
    }
    // Larger palettes (some ship with the painting program) give their first colours.
    if (colourLines++ < kMaxPaletteColours) SetColour(colours, colours.Count++, red, green, blue);
  }
  if (colours.Count == 0) throw Error(path + ": the GIMP palette has no colours");
  // colourLines counts every colour line, also those past 256: a file of 300 gives Count 256 and a
  // Note naming 300.
  if (colourLines > kMaxPaletteColours) {
    colours.Note = path + ": the GIMP palette has " + std::to_string(colourLines) + " colours; the first 256 are read";
  }
  return colours;
}

PaletteColours TextColours(std::span<const std::uint8_t> bytes) {
  PaletteColours colours;
  colours.Count =
      ApplyPaletteText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), colours.Colours);
  return colours;
}

// Up to `limit` bytes from the file's current position; `path` names it when reading fails.
std::vector<std::uint8_t> ReadUpTo(const RegularFile& file, std::size_t limit, std::vector<std::uint8_t> bytes,
                                   const std::string& path) {
  // `bytes` arrives holding what was already read and grows from it; the reservation is capped by
  // `limit`.
  const std::size_t reserve = static_cast<std::size_t>(std::min<std::uint64_t>(file.Size() + 1, limit));
  bytes.reserve(reserve);
  std::uint8_t buffer[64 * 1024];
  while (bytes.size() < limit) {
    // Each read asks for no more than is left under `limit`; a negative result is a read error,
    // and 0 is the end of the file.
    const long got = file.ReadSome(buffer, std::min(sizeof buffer, limit - bytes.size()));
    if (got < 0) throw PaletteUnreadableError(path);
    if (got == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  return bytes;
}

std::string LowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The part of the file name before its extension, on one line.
std::string PaletteName(const std::string& path) {
  std::string name = FileNameOf(path);
  const std::size_t dot = name.rfind('.');
  // dot > 0 keeps a name that is only an extension whole; "my.palette.gpl" becomes "my.palette".
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  std::replace_if(
      name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return name;
}

std::string RGB(const PaletteBytes& palette, std::size_t index, const char* format) {
  const std::uint8_t* entry = palette.data() + index * 4;
  char line[64];
  // Entries are blue, green, red, so red is passed first; a format without a fourth %d ignores the
  // index argument.
  std::snprintf(line, sizeof line, format, entry[2], entry[1], entry[0], static_cast<int>(index));
  return line;
}

std::string PaletteTextBytes(const PaletteBytes& palette) {
  std::string text = "JASC-PAL\r\n0100\r\n256\r\n";
  for (std::size_t i = 0; i < 256; ++i) text += RGB(palette, i, "%d %d %d\r\n");
  return text;
}

std::string GimpPaletteBytes(const PaletteBytes& palette, const std::string& path) {
  std::string text = "GIMP Palette\nName: " + PaletteName(path) + "\nColumns: 16\n#\n";
  for (std::size_t i = 0; i < 256; ++i) text += RGB(palette, i, "%3d %3d %3d\tIndex %d\n");
  return text;
}

std::string ColourTableBytes(const PaletteBytes& palette) {
  std::string bytes;
  for (std::size_t i = 0; i < 256; ++i) {
    // Red, green, blue with no trailer: 768 bytes, which read back as all 256 colours.
    bytes.push_back(static_cast<char>(palette[i * 4 + 2]));
    bytes.push_back(static_cast<char>(palette[i * 4 + 1]));
    bytes.push_back(static_cast<char>(palette[i * 4]));
  }
  return bytes;
}

}  // namespace

PaletteColours ReadPaletteColours(std::span<const std::uint8_t> bytes, const std::string& path) {
  switch (KindOf(bytes, bytes.size())) {
    case PaletteKind::Png: return PngColours(bytes, path);
    case PaletteKind::Bitmap: return BitmapColours(bytes, path);
    case PaletteKind::Gimp: return GimpColours(bytes, path);
    case PaletteKind::ColourTable:
      // A 772-byte file without a colour count in its trailer is no colour table.
      if (bytes.size() == kColourTableBytes || TrailerCount(bytes) > 0) return ColourTableColours(bytes);
      return TextColours(bytes);
    case PaletteKind::Text: return TextColours(bytes);
  }
  // Reached only for a value outside the five kinds.
  return TextColours(bytes);
}

PaletteColours ReadPaletteColours(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  {
    const RegularFile file(path);
    if (!file.IsOpen()) throw PaletteUnreadableError(path);
    // The first 16 bytes hold every signature, and the file's full size supplies the 768/772 test.
    bytes = ReadUpTo(file, kKindBytes, {}, path);
    const PaletteKind kind = KindOf(bytes, file.Size());
    if (kind == PaletteKind::Text) {
      // Read as it always was, streaming, however long the file.
      PaletteColours colours;
      colours.Count = LoadPaletteText(path, colours.Colours);
      return colours;
    }
    // The rest is appended to those 16 bytes, reading one byte past the limit so that a larger
    // file is noticed.
    bytes = ReadUpTo(file, kLargestPaletteSource + 1, std::move(bytes), path);
    if (bytes.size() > kLargestPaletteSource) {
      if (kind != PaletteKind::Png) throw Error(path + ": the file is too large for a palette file (more than 64 MiB)");
      bytes.resize(kLargestPaletteSource);
    }
  }
  return ReadPaletteColours(bytes, path);
}

PaletteBytes WithColours(const PaletteBytes& palette, const PaletteColours& colours) {
  PaletteBytes result = palette;
  // Only the first Count entries change, and only their three colour bytes.
  for (std::size_t i = 0; i < static_cast<std::size_t>(colours.Count); ++i) {
    std::copy_n(colours.Colours.begin() + static_cast<std::ptrdiff_t>(i * 4), 3,
                result.begin() + static_cast<std::ptrdiff_t>(i * 4));
  }
  return result;
}

std::string LoadPaletteFile(const std::string& path, PaletteBytes& palette) {
  // The palette is assigned only after the read succeeds, so a throw leaves it unchanged.
  PaletteColours colours = ReadPaletteColours(path);
  palette = WithColours(palette, colours);
  return std::move(colours.Note);
}

void WritePaletteFile(const std::string& path, const PaletteBytes& palette) {
  // Only the file name is lower-cased, so "Colours.PAL" is written as a palette text and folder
  // names never decide the kind.
  const std::string name = LowerCase(FileNameOf(path));
  std::string bytes;
  if (name.ends_with(".pal")) {
    bytes = PaletteTextBytes(palette);
  } else if (name.ends_with(".gpl")) {
    bytes = GimpPaletteBytes(palette, path);
  } else if (name.ends_with(".act")) {
    bytes = ColourTableBytes(palette);
  } else {
    throw Error(path + ": unknown palette format (use .pal, .gpl or .act)");
  }
  WriteFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace zil
