#include "core/formats/palette/palette_text.h"

#include <algorithm>
#include <cstddef>

#include "core/file_access/regular_file.h"
#include "core/support/error.h"
#include "core/support/text_util.h"

namespace zil {

namespace {

constexpr int kFirstColourLine = 4;
constexpr int kLastColourLine = kFirstColourLine + 255;

// NextToken does not split texts of this many characters, so a colour line this long
// reads as black. Keeping only this many characters of a line gives the same result
// with bounded memory however long the line is.
constexpr std::size_t kKeptLineChars = 0x4FFF;

std::uint8_t LowByte(int value) { return static_cast<std::uint8_t>(static_cast<unsigned>(value) & 0xFFu); }

void ApplyColourLine(std::string_view line, std::size_t colour, PaletteBytes& palette) {
  std::string red, green, blue;
  const std::string rest1 = NextToken(line, " ", red);
  const std::string rest2 = NextToken(rest1, " ", green);
  NextToken(rest2, " ", blue);
  std::uint8_t* entry = palette.data() + colour * 4;
  entry[2] = LowByte(IntFromText(red, 0));
  entry[1] = LowByte(IntFromText(green, 0));
  entry[0] = LowByte(IntFromText(blue, 0));
}

// Splits text fed in pieces into lines and applies the colour lines as they complete.
class PaletteTextParser {
 public:
  explicit PaletteTextParser(PaletteBytes& palette) : palette_(palette) {}

  // Takes the next piece of text. Returns false once nothing further can matter
  // (line 259 is complete or a NUL was seen).
  bool Feed(std::string_view piece) {
    for (const char c : piece) {
      if (done_) return false;
      if (afterCR_) {
        afterCR_ = false;
        if (c == '\n') continue;  // CR LF is one line break
      }
      if (c == '\0') {
        Finish();
        return false;
      }
      if (c == '\r' || c == '\n') {
        afterCR_ = c == '\r';
        EndLine();
        continue;
      }
      ++lineLength_;
      if (lineNumber_ >= kFirstColourLine && line_.size() < kKeptLineChars) line_.push_back(c);
    }
    return !done_;
  }

  // Colour lines applied so far: colours 0 to ColoursSet() - 1.
  int ColoursSet() const { return std::max(0, lineNumber_ - kFirstColourLine); }

  // The end of the text: a last line without a line break still counts.
  void Finish() {
    if (done_) return;
    if (lineLength_ > 0) EndLine();
    done_ = true;
  }

 private:
  void EndLine() {
    if (lineNumber_ >= kFirstColourLine) {
      ApplyColourLine(line_, static_cast<std::size_t>(lineNumber_ - kFirstColourLine), palette_);
    }
    line_.clear();
    lineLength_ = 0;
    if (lineNumber_ == kLastColourLine) done_ = true;
    ++lineNumber_;
  }

  PaletteBytes& palette_;
  std::string line_;
  std::size_t lineLength_ = 0;
  int lineNumber_ = 1;
  bool afterCR_ = false;
  bool done_ = false;
};

}  // namespace

int ApplyPaletteText(std::string_view text, PaletteBytes& palette) {
  PaletteTextParser parser(palette);
  parser.Feed(text);
  parser.Finish();
  return parser.ColoursSet();
}

int LoadPaletteText(const std::string& path, PaletteBytes& palette) {
  const RegularFile file(path);
  if (!file.IsOpen()) throw PaletteUnreadableError(path);
  // Colours go into a copy first, so a read error part-way leaves the palette as it was.
  PaletteBytes updated = palette;
  PaletteTextParser parser(updated);
  char buffer[64 * 1024];
  for (;;) {
    const long got = file.ReadSome(buffer, sizeof buffer);
    if (got < 0) throw PaletteUnreadableError(path);
    if (got == 0) break;
    if (!parser.Feed(std::string_view(buffer, static_cast<std::size_t>(got)))) break;
  }
  parser.Finish();
  palette = updated;
  return parser.ColoursSet();
}

std::string PaletteUnreadableMessage(const std::string& path) { return path + "은 인식할 수 없는 파일 입니다."; }

}  // namespace zil
