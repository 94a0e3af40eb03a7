#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "core/sprite_sheet.h"

namespace zil {

namespace {

// Keys are kept in the order the text gives them, so that frames given as a table come
// in the order the file lists them.
using Json = nlohmann::ordered_json;

constexpr std::int64_t kLargestWidth = 32764;  // its row, padded to a multiple of 4, fits 16 bits
constexpr std::int64_t kLargestHeight = 32767;

// Says what is wrong with one frame of one sheet file.
class FrameRefusal {
 public:
  FrameRefusal(const std::string& file, std::size_t position, const std::string& name)
      : prefix_(file + ": frame " + std::to_string(position) + (name.empty() ? "" : " (\"" + name + "\")") + ": ") {}
  [[noreturn]] void operator()(const std::string& what) const { throw ImportError(prefix_ + what); }

 private:
  std::string prefix_;
};

// A whole number, or nothing for anything else (fractions, text, true). Numbers too
// large for 64 bits become the largest, which every check after this refuses.
std::optional<std::int64_t> WholeNumber(const Json& value) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    return number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
               ? std::numeric_limits<std::int64_t>::max()
               : static_cast<std::int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  return std::nullopt;
}

const Json* Member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// Two whole numbers `first` and `second` of the object `key` of `frame`: nothing when
// the frame has no `key`, a refusal when it has one of another shape.
std::optional<std::pair<std::int64_t, std::int64_t>> WholePair(const Json& frame, const char* key, const char* first,
                                                               const char* second, const FrameRefusal& refuse) {
  const Json* object = Member(frame, key);
  if (object == nullptr) return std::nullopt;
  const Json* a = Member(*object, first);
  const Json* b = Member(*object, second);
  const std::optional<std::int64_t> x = a != nullptr ? WholeNumber(*a) : std::nullopt;
  const std::optional<std::int64_t> y = b != nullptr ? WholeNumber(*b) : std::nullopt;
  if (!x || !y) {
    refuse("its \"" + std::string(key) + "\" is not an object of two whole numbers \"" + first + "\" and \"" + second +
           "\"");
  }
  return std::pair(*x, *y);
}

// The frame's region of the sheet picture: x, y, w, h, whole numbers, a size an image can have.
void ReadRegion(const Json& frame, SpriteSheetFrame& out, const FrameRefusal& refuse) {
  const Json* region = Member(frame, "frame");
  if (region == nullptr || !region->is_object()) refuse("it has no region (\"frame\" with x, y, w and h)");
  std::int64_t values[4] = {};
  const char* keys[4] = {"x", "y", "w", "h"};
  for (int i = 0; i < 4; ++i) {
    const Json* value = Member(*region, keys[i]);
    const std::optional<std::int64_t> number = value != nullptr ? WholeNumber(*value) : std::nullopt;
    if (!number) refuse("its region's \"" + std::string(keys[i]) + "\" is missing or not a whole number");
    if (*number < 0) refuse("its region's \"" + std::string(keys[i]) + "\" is negative");
    values[i] = *number;
  }
  const auto [x, y, w, h] = values;
  if (x > kLargestSheetSide || y > kLargestSheetSide)
    refuse("its region starts at " + std::to_string(x) + ", " + std::to_string(y) + ", beyond any sheet image");
  if (w == 0 || h == 0) refuse("its region is empty (" + std::to_string(w) + " x " + std::to_string(h) + ")");
  if (w > kLargestWidth || h > kLargestHeight) {
    refuse("it is " + std::to_string(w) + " x " + std::to_string(h) + " pixels; images can be at most 32764 x 32767");
  }
  out.X = static_cast<int>(x);
  out.Y = static_cast<int>(y);
  out.Width = static_cast<int>(w);
  out.Height = static_cast<int>(h);
  const Json* rotated = Member(frame, "rotated");
  out.Rotated = rotated != nullptr && rotated->is_boolean() && rotated->get<bool>();
}

// -pivot * size, rounded; a pivot far beyond its frame gives a value every later check refuses.
std::int64_t PivotOffset(double pivot, std::int64_t size) {
  const double offset = -pivot * static_cast<double>(size);
  if (!std::isfinite(offset) || std::fabs(offset) > 1e9) return std::numeric_limits<std::int32_t>::max();
  return std::llround(offset);
}

// PX and PY: "offset", else "pivot" in parts of the untrimmed size, else the offsets of
// every import; a trimmed frame then moves by where its pixels lay in the untrimmed one.
void ReadOffsets(const Json& frame, SpriteSheetFrame& out, const FrameRefusal& refuse) {
  const auto source = WholePair(frame, "sourceSize", "w", "h", refuse);
  const std::int64_t sourceWidth = source ? source->first : out.Width;
  const std::int64_t sourceHeight = source ? source->second : out.Height;
  std::int64_t px = kImportedPX;
  std::int64_t py = kImportedPY;
  if (const auto offset = WholePair(frame, "offset", "x", "y", refuse)) {
    px = offset->first;
    py = offset->second;
  } else if (const Json* pivot = Member(frame, "pivot")) {
    const Json* x = Member(*pivot, "x");
    const Json* y = Member(*pivot, "y");
    if (x == nullptr || y == nullptr || !x->is_number() || !y->is_number())
      refuse("its \"pivot\" is not an object of two numbers \"x\" and \"y\"");
    px = PivotOffset(x->get<double>(), sourceWidth);
    py = PivotOffset(y->get<double>(), sourceHeight);
  }
  const Json* trimmedFlag = Member(frame, "trimmed");
  const bool trimmed = trimmedFlag != nullptr && trimmedFlag->is_boolean() && trimmedFlag->get<bool>();
  if (const auto placed = WholePair(frame, "spriteSourceSize", "x", "y", refuse)) {
    const bool moved =
        (placed->first != 0 || placed->second != 0) && (sourceWidth > out.Width || sourceHeight > out.Height);
    if (trimmed || moved) {
      // Bounded first, so that the sums cannot overflow.
      if (std::llabs(placed->first) > (1 << 20) || std::llabs(placed->second) > (1 << 20))
        refuse("its \"spriteSourceSize\" lies far beyond its source");
      px += placed->first;
      py += placed->second;
    }
  }
  constexpr std::int64_t low = std::numeric_limits<std::int16_t>::min();
  constexpr std::int64_t high = std::numeric_limits<std::int16_t>::max();
  if (px < low || px > high || py < low || py > high) {
    refuse("its offsets " + std::to_string(px) + ", " + std::to_string(py) + " lie outside -32768 to 32767");
  }
  out.PX = static_cast<std::int16_t>(px);
  out.PY = static_cast<std::int16_t>(py);
}

SpriteSheetFrame ReadFrame(const Json& frame, std::string name, std::size_t position, const std::string& file) {
  const FrameRefusal refuse(file, position, name);
  if (!frame.is_object()) refuse("it is not a JSON object");
  SpriteSheetFrame out;
  out.Name = std::move(name);
  ReadRegion(frame, out, refuse);
  ReadOffsets(frame, out, refuse);
  return out;
}

// nlohmann's text without its own exception name in front, of no use to a reader.
std::string Reason(const Json::exception& error) {
  std::string reason = error.what();
  if (reason.starts_with("[json.")) reason.erase(0, reason.find(']') + 1);
  if (reason.starts_with(" ")) reason.erase(0, 1);
  return reason;
}

Json ParseJson(std::string_view text, const std::string& file) {
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& error) {
    throw ImportError(file + ": not a sprite sheet, the JSON text is damaged at byte " + std::to_string(error.byte) +
                      " (" + Reason(error) + ")");
  } catch (const Json::exception& error) {
    // A number too large for any type, for one.
    throw ImportError(file + ": not a sprite sheet, the JSON text cannot be read (" + Reason(error) + ")");
  } catch (const std::bad_alloc&) {
    throw ImportError(file + ": not enough memory to read its JSON text");
  }
}

std::string SheetImageName(const Json& root, const std::string& file) {
  const Json* meta = Member(root, "meta");
  const Json* image = meta != nullptr ? Member(*meta, "image") : nullptr;
  if (image == nullptr || !image->is_string() || image->get_ref<const std::string&>().empty())
    throw ImportError(file + ": the sheet names no picture (\"meta\": {\"image\": \"...\"})");
  return image->get<std::string>();
}

// The frames in the order of the text: a list of objects with their "filename", or an
// object whose keys are the file names.
std::vector<SpriteSheetFrame> ReadFrames(const Json& frames, const std::string& file) {
  if (!frames.is_array() && !frames.is_object())
    throw ImportError(file + ": its \"frames\" is neither a list nor an object of frames");
  if (frames.empty()) throw ImportError(file + ": the sheet lists no frames");
  std::vector<SpriteSheetFrame> read;
  read.reserve(frames.size());
  std::uint64_t pixelBytes = 0;
  std::size_t position = 0;
  for (auto item = frames.begin(); item != frames.end(); ++item, ++position) {
    std::string name;
    if (frames.is_object()) {
      name = item.key();
    } else if (const Json* filename = Member(*item, "filename"); filename != nullptr && filename->is_string()) {
      name = filename->get<std::string>();
    }
    read.push_back(ReadFrame(*item, std::move(name), position, file));
    const SpriteSheetFrame& frame = read.back();
    // Each frame is at most the picture's size, but many frames can ask for it again and again.
    pixelBytes += static_cast<std::uint64_t>(RowStride(frame.Width)) * static_cast<std::uint64_t>(frame.Height);
    if (pixelBytes > kLargestSheetPixelBytes) {
      FrameRefusal(file, position,
                   frame.Name)("the frames up to here hold more than 4 GiB of pixels; a sheet can bring at most 4 GiB");
    }
  }
  return read;
}

}  // namespace

SpriteSheetDescription ParseSpriteSheet(std::string_view json, const std::string& nameForMessages) {
  const Json root = ParseJson(json, nameForMessages);
  const Json* frames = Member(root, "frames");
  if (frames == nullptr) throw ImportError(nameForMessages + ": not a sprite sheet, there is no \"frames\"");
  SpriteSheetDescription sheet;
  sheet.ImageName = SheetImageName(root, nameForMessages);
  try {
    sheet.Frames = ReadFrames(*frames, nameForMessages);
  } catch (const std::bad_alloc&) {
    throw ImportError(nameForMessages + ": not enough memory for the list of its frames");
  }
  return sheet;
}

bool LooksLikeSpriteSheet(std::span<const std::uint8_t> bytes) {
  std::size_t at = 0;
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) at = 3;
  while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n')) ++at;
  return at < bytes.size() && bytes[at] == '{';
}

}  // namespace zil
