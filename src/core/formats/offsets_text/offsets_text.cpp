/*
 * Writes a library's offsets as lines "INDEX PX PY" and reads such text back. ParseOffsetsText
 * cuts the text into numbered lines and feeds each to one OffsetsTextParser. The parser skips
 * blank and comment lines, checks the three integers, and remembers which line gave each index so
 * that a repeat is refused. The first bad line throws, so nothing is returned for a refused text.
 * OffsetsRunOf merges the parsed lines with the library's current offsets into one run from the
 * lowest index given to the highest.
 */
#include "core/formats/offsets_text/offsets_text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>
#include <unordered_map>

#include "core/file_access/atomic_file.h"
#include "core/file_access/text_file.h"

namespace zil {

namespace {

// Far more than the lines of the largest library; a larger file is no offsets text.
constexpr std::uint64_t kLargestText = std::uint64_t{64} << 20;

// Only space and tab separate words; other characters stay inside a word and make it fail as an
// integer.
constexpr std::string_view kBlanks = " \t";

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // A non-blank exists here, so find_last_not_of succeeds: for "  7 3 " first is 2 and last is 4,
  // giving "7 3".
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  while (!(line = Trimmed(line)).empty()) {
    // npos, when no blank follows, is clamped to the size so the last word runs to the end; the
    // next Trimmed drops the blank left at the front.
    const std::size_t end = std::min(line.find_first_of(kBlanks), line.size());
    words.push_back(line.substr(0, end));
    line.remove_prefix(end);
  }
  return words;
}

// The integer a word spells in decimal with an optional '-'; one too large for 64 bits
// is clamped, which puts it outside every range checked below just the same.
std::optional<std::int64_t> WordValue(std::string_view word) {
  std::int64_t value = 0;
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value);
  // A stop short of the end means stray characters, as in "12x" or "+5" (from_chars takes no '+').
  if (stop != end || word.empty()) return std::nullopt;
  // Out of range, every digit was still consumed, so only the sign picks the clamp, which
  // CheckedIndex or CheckedOffset then refuses.
  if (error == std::errc::result_out_of_range) {
    return word.front() == '-' ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
  }
  if (error != std::errc()) return std::nullopt;
  return value;
}

std::string ImagesText(int imageCount) {
  if (imageCount == 0) return "the library has no images";
  return "the library has images 0 to " + std::to_string(imageCount - 1);
}

// Reads one line after another, remembering which index each line gave.
class OffsetsTextParser {
 public:
  explicit OffsetsTextParser(int imageCount) : imageCount_(imageCount) {}

  void ParseLine(std::string_view line, int number) {
    line = Trimmed(line);
    if (line.empty() || line.front() == '#') return;
    // Set only for lines that are parsed, so Refuse always cites the line being checked.
    number_ = number;
    const std::vector<std::string_view> words = Words(line);
    if (words.size() != 3)
      Refuse("expected three integers INDEX PX PY, found " + std::to_string(words.size()) + " words");
    std::int64_t values[3];
    for (int i = 0; i < 3; ++i) {
      const std::optional<std::int64_t> value = WordValue(words[static_cast<std::size_t>(i)]);
      if (!value) Refuse("'" + std::string(words[static_cast<std::size_t>(i)]) + "' is not an integer");
      values[i] = *value;
    }
    // Ranges are checked before the repeat check, so a repeated line with a bad value reports the
    // bad value.
    const int index = CheckedIndex(values[0], words[0]);
    const OffsetPair offsets{CheckedOffset(values[1], "PX", words[1]), CheckedOffset(values[2], "PY", words[2])};
    // On a repeat, emplace keeps the first line's number and returns it for the message.
    const auto [earlier, isNew] = lineOfIndex_.emplace(index, number);
    if (!isNew)
      Refuse("image " + std::to_string(index) + " was already given on line " + std::to_string(earlier->second));
    // Kept in text order, not index order; OffsetsRunOf does not need them sorted.
    given_.push_back({index, offsets});
  }

  std::vector<IndexedOffsets> Take() { return std::move(given_); }

 private:
  [[noreturn]] void Refuse(const std::string& reason) const {
    throw OffsetsTextError("line " + std::to_string(number_) + ": " + reason);
  }

  int CheckedIndex(std::int64_t value, std::string_view word) const {
    if (value < 0 || value >= imageCount_) {
      Refuse("image " + std::string(word) + " is not in the library (" + ImagesText(imageCount_) + ")");
    }
    return static_cast<int>(value);
  }

  std::int16_t CheckedOffset(std::int64_t value, const char* name, std::string_view word) const {
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max()) {
      Refuse(std::string(name) + " " + std::string(word) + " is outside -32768..32767");
    }
    return static_cast<std::int16_t>(value);
  }

  int imageCount_;
  int number_ = 0;
  std::vector<IndexedOffsets> given_;
  std::unordered_map<int, int> lineOfIndex_;
};

std::string ReadText(const std::string& path) { return ReadTextFile(path, kLargestText, "an offsets text"); }

}  // namespace

std::string OffsetsText(const ImageLibrary& doc, std::string_view libraryName) {
  std::string text = "# offsets of " + std::string(libraryName) + ": INDEX PX PY\n";
  for (int i = 0; i < doc.Count(); ++i) {
    const ImageEntry& entry = doc.At(i);
    text += std::to_string(i) + ' ' + std::to_string(entry.PX) + ' ' + std::to_string(entry.PY) + '\n';
  }
  return text;
}

void WriteOffsetsText(const std::string& path, const ImageLibrary& doc, std::string_view libraryName) {
  const std::string text = OffsetsText(doc, libraryName);
  WriteFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<IndexedOffsets> ParseOffsetsText(std::string_view text, int imageCount) {
  OffsetsTextParser parser(imageCount);
  // Blank and comment lines are counted too, so the numbers match the lines an editor shows.
  int number = 1;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    parser.ParseLine(line, number++);
    // After a final "\n" the text is empty and the loop ends, so no extra empty line is parsed.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return parser.Take();
}

std::vector<IndexedOffsets> ReadOffsetsText(const std::string& path, int imageCount) {
  const std::string text = ReadText(path);
  try {
    return ParseOffsetsText(text, imageCount);
  } catch (const OffsetsTextError& refused) {
    throw OffsetsTextError(path + ": " + refused.what());
  }
}

OffsetsRun OffsetsRunOf(const ImageLibrary& doc, std::span<const IndexedOffsets> given) {
  if (given.empty()) return {};
  const auto [low, high] = std::minmax_element(
      given.begin(), given.end(), [](const IndexedOffsets& a, const IndexedOffsets& b) { return a.Index < b.Index; });
  // The run starts as the current offsets of every image from the lowest to the highest index
  // given.
  OffsetsRun run{low->Index, OffsetsOf(doc, ImageRange{low->Index, high->Index})};
  // Given indices 5 and 8 make First 5 and replace slots 0 and 3; slots 1 and 2 keep images 6 and
  // 7 as they were.
  for (const IndexedOffsets& line : given) run.Offsets[static_cast<std::size_t>(line.Index - run.First)] = line.Offsets;
  return run;
}

}  // namespace zil
