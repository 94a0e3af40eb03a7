#pragma once
// Palette text files: lines 4 to 259 give colours 0 to 255 as "red green blue".
#include <string>
#include <string_view>

#include "core/document/image_entry.h"
#include "core/support/error.h"

namespace zil {

// Writes the colours that `text` gives into `palette`. Lines break at CR LF, LF or CR;
// a NUL ends the text. Lines 1-3 are skipped, line 4 + k sets colour k (red, green,
// blue from the first three space-separated tokens, 0 for a missing or unreadable
// token, low 8 bits otherwise). Reserved bytes and colours without a line are kept.
// Content is never rejected. Returns how many colours it set: always the first ones.
int ApplyPaletteText(std::string_view text, PaletteBytes& palette);

// Reads the palette text file at `path` into `palette`. Only the part of the file
// that can matter is read (up to the end of line 259 or the first NUL), so a huge
// file is not loaded. When the file cannot be read (a missing file, anything but a
// regular file, no permission, a read error) throws
// PaletteUnreadableError, and the palette is unchanged. Returns how many colours
// it set, as ApplyPaletteText does.
int LoadPaletteText(const std::string& path, PaletteBytes& palette);

// The message of LoadPaletteText's error: the path followed by "은 인식할 수 없는 파일 입니다.".
std::string PaletteUnreadableMessage(const std::string& path);

// A palette file that cannot be read, with PaletteUnreadableMessage as its message. Its
// own type, so that a window can put the same words in the user's language.
class PaletteUnreadableError : public Error {
 public:
  explicit PaletteUnreadableError(const std::string& path) : Error(PaletteUnreadableMessage(path)), path_(path) {}
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace zil
