#pragma once
// Offsets as text: a comment line naming the library, then one line "INDEX PX PY" per
// image. Unlike a PNG file's grAb chunk, the text survives tools that drop chunks and
// reads well in version control.
//
// Reading: lines break at LF or CR LF; blank lines and lines whose first non-blank
// character is '#' are skipped. Every other line is three integers separated by spaces
// or tabs: an image index within the library and two offsets within -32768..32767. A
// second line for an index already given is a bad line too, since either choice would
// silently drop one of them. One bad line refuses the whole text, naming its line number
// and what is wrong, so a refusal changes nothing.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/image_library.h"
#include "core/edits/range_offsets.h"
#include "core/support/error.h"

namespace zil {

// The offsets one line of the text gives to one image.
struct IndexedOffsets {
  int Index = 0;
  OffsetPair Offsets;
  friend bool operator==(const IndexedOffsets&, const IndexedOffsets&) = default;
};

// A text that is refused: what() is "line N: what is wrong", or with the file's path
// first when it was read from a file.
class OffsetsTextError : public Error {
 public:
  using Error::Error;
};

// Every image's offsets, in order, after "# offsets of LIBRARYNAME: INDEX PX PY".
std::string OffsetsText(const ImageLibrary& doc, std::string_view libraryName);

// Writes OffsetsText to `path` through AtomicFile: the whole text or nothing. Throws
// FileWriteError.
void WriteOffsetsText(const std::string& path, const ImageLibrary& doc, std::string_view libraryName);

// The lines of `text`, in its order, for a library of `imageCount` images. Throws
// OffsetsTextError "line N: ..." for the first bad line.
std::vector<IndexedOffsets> ParseOffsetsText(std::string_view text, int imageCount);

// The lines of the text file at `path`. Throws OffsetsTextError "PATH: line N: ...", or
// Error naming the path when the file cannot be read.
std::vector<IndexedOffsets> ReadOffsetsText(const std::string& path, int imageCount);

// The images from the lowest index given to the highest, each with the offsets given
// for it or else the ones it has: the one run of offsets that applies them all.
struct OffsetsRun {
  int First = 0;
  OffsetPairs Offsets;
};
OffsetsRun OffsetsRunOf(const ImageLibrary& doc, std::span<const IndexedOffsets> given);

}  // namespace zil
