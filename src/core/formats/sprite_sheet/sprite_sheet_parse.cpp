#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <utility>

#include "core/formats/sprite_sheet/sprite_sheet.h"

namespace zil {

namespace {

// Objects are kept sorted by key; the order the text gives the frames of a table in is
// noted while it is read (SheetText). A table that keeps its keys in the text's order
// would copy every value it holds, nested ones too, each time it grows, and would look
// each new key up among all before it.
using Json = nlohmann::json;

// No sheet nests its values anywhere near this deep; a text that does is refused before
// its tree is built, as some work on a tree goes down it level by level on the stack.
constexpr int kDeepestNesting = 64;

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

// PX and PY: "offset", else "pivot" (or "anchor") in parts of the untrimmed size, else the offsets of
// every import; a trimmed frame then moves by where its pixels lay in the untrimmed one.
void ReadOffsets(const Json& frame, SpriteSheetFrame& out, const FrameRefusal& refuse) {
  const auto source = WholePair(frame, "sourceSize", "w", "h", refuse);
  const std::int64_t sourceWidth = source ? source->first : out.Width;
  const std::int64_t sourceHeight = source ? source->second : out.Height;
  std::int64_t px = kImportedPX;
  std::int64_t py = kImportedPY;
  // "anchor" is the same point as "pivot" under the name pixi.js reads; some packers write only it.
  const char* name = Member(frame, "pivot") != nullptr ? "pivot" : "anchor";
  if (const auto offset = WholePair(frame, "offset", "x", "y", refuse)) {
    px = offset->first;
    py = offset->second;
  } else if (const Json* pivot = Member(frame, name)) {
    const Json* x = Member(*pivot, "x");
    const Json* y = Member(*pivot, "y");
    if (x == nullptr || y == nullptr || !x->is_number() || !y->is_number())
      refuse("its \"" + std::string(name) + "\" is not an object of two numbers \"x\" and \"y\"");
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
// The reader quotes what it stumbled over, which may be a number of thousands of digits
// or a long run of text: a message keeps its first characters (whole UTF-8 ones).
constexpr std::size_t kLongestReason = 120;

std::string Reason(const Json::exception& error) {
  std::string reason = error.what();
  if (reason.starts_with("[json.")) reason.erase(0, reason.find(']') + 1);
  if (reason.starts_with(" ")) reason.erase(0, 1);
  if (reason.size() > kLongestReason) {
    std::size_t cut = kLongestReason;
    while (cut > 0 && (static_cast<unsigned char>(reason[cut]) & 0xC0) == 0x80) --cut;
    reason.resize(cut);
    reason += "...";
  }
  return reason;
}

// A sheet's JSON text, and the keys of its "frames" in the order the text lists them
// (for the table form; a key given twice keeps its first place and its last value):
// those of the root's "frames", and those of the "frames" of each of its "textures".
struct SheetText {
  Json Root;
  std::vector<std::string> FrameKeys;
  std::vector<std::vector<std::string>> TextureFrameKeys;
};

// A first reading of the text, before its tree is built, for what the tree does not
// keep or should not be built for: the order of the keys of a table of frames, and
// values nested too deep. Syntax errors are left to the reading that builds the tree,
// which says where they are.
class SheetOutline {
 public:
  explicit SheetOutline(SheetText& sheet) : sheet_(sheet) {}

  bool TooDeep() const { return tooDeep_; }

  bool start_object(std::size_t) {
    // Each object of the root's "textures" list is opened at 3.
    if (depth_ == 2 && inTextures_) sheet_.TextureFrameKeys.emplace_back();
    return Open();
  }
  bool start_array(std::size_t) {
    // Anything else in the list still takes a place, so that places match the list's.
    if (depth_ == 2 && inTextures_) sheet_.TextureFrameKeys.emplace_back();
    return Open();
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(std::string& key) {
    if (depth_ == 1) {
      inFrames_ = key == "frames";
      inTextures_ = key == "textures";
      // A later "frames" or "textures" replaces an earlier one.
      if (inFrames_) sheet_.FrameKeys.clear();
      if (inTextures_) sheet_.TextureFrameKeys.clear();
    } else if (depth_ == 2 && inFrames_) {
      sheet_.FrameKeys.push_back(key);
    } else if (depth_ == 3 && inTextures_) {
      inTextureFrames_ = key == "frames";
      if (inTextureFrames_) sheet_.TextureFrameKeys.back().clear();
    } else if (depth_ == 4 && inTextures_ && inTextureFrames_) {
      sheet_.TextureFrameKeys.back().push_back(key);
    }
    return true;
  }
  bool null() { return Value(); }
  bool boolean(bool) { return Value(); }
  bool number_integer(Json::number_integer_t) { return Value(); }
  bool number_unsigned(Json::number_unsigned_t) { return Value(); }
  bool number_float(Json::number_float_t, const std::string&) { return Value(); }
  bool string(std::string&) { return Value(); }
  bool binary(Json::binary_t&) { return Value(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  bool Open() {
    tooDeep_ = ++depth_ > kDeepestNesting;
    return !tooDeep_;
  }
  bool Close() {
    --depth_;
    return true;
  }
  bool Value() {
    if (depth_ == 2 && inTextures_) sheet_.TextureFrameKeys.emplace_back();
    return true;
  }

  SheetText& sheet_;
  // Objects and lists open: the root's keys are read at 1, a table of frames' at 2, a
  // texture's at 3 and the keys of its table of frames at 4.
  int depth_ = 0;
  bool inFrames_ = false;
  bool inTextures_ = false;
  bool inTextureFrames_ = false;
  bool tooDeep_ = false;
};

SheetText ParseJson(std::string_view text, const std::string& file) {
  SheetText sheet;
  try {
    SheetOutline outline(sheet);
    Json::sax_parse(text, &outline);
    if (outline.TooDeep()) {
      throw ImportError(file + ": not a sprite sheet, its JSON values are nested more than " +
                        std::to_string(kDeepestNesting) + " deep");
    }
    sheet.Root = Json::parse(text);
    return sheet;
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

// What a JSON value is, in words, for a refusal.
std::string KindOf(const Json& value) {
  if (value.is_array()) return "a list";
  if (value.is_string()) return "a string";
  if (value.is_number()) return "a number";
  if (value.is_boolean()) return "true or false";
  return "null";
}

// The frames of picture `picture` in the order of the text, appended to `read`: a list
// of objects with their "filename", or an object whose keys are the file names
// (`tableKeys`, in the text's order). `file` names the sheet (and the texture) in
// refusals; `pixelBytes` counts the pixels of every frame read so far.
void ReadFrames(const Json& frames, const std::vector<std::string>& tableKeys, int picture, const std::string& file,
                std::vector<SpriteSheetFrame>& read, std::uint64_t& pixelBytes) {
  if (!frames.is_array() && !frames.is_object())
    throw ImportError(file + ": its \"frames\" is neither a list nor an object of frames");
  if (frames.empty()) throw ImportError(file + ": the sheet lists no frames");
  // Each frame with its name, in order.
  std::vector<std::pair<const Json*, std::string>> listed;
  listed.reserve(frames.size());
  if (frames.is_object()) {
    std::set<std::string_view> seen;
    for (const std::string& key : tableKeys) {
      const auto found = frames.find(key);
      if (found != frames.end() && seen.insert(key).second) listed.emplace_back(&*found, key);
    }
  } else {
    for (const Json& item : frames) {
      const Json* filename = Member(item, "filename");
      listed.emplace_back(&item, filename != nullptr && filename->is_string() ? filename->get<std::string>() : "");
    }
  }
  read.reserve(read.size() + listed.size());
  for (std::size_t position = 0; position < listed.size(); ++position) {
    read.push_back(ReadFrame(*listed[position].first, std::move(listed[position].second), position, file));
    SpriteSheetFrame& frame = read.back();
    frame.Picture = picture;
    // Each frame is at most the picture's size, but many frames can ask for it again and again.
    pixelBytes += static_cast<std::uint64_t>(RowStride(frame.Width)) * static_cast<std::uint64_t>(frame.Height);
    if (pixelBytes > kLargestSheetPixelBytes) {
      FrameRefusal(file, position,
                   frame.Name)("the frames up to here hold more than 4 GiB of pixels; a sheet can bring at most 4 GiB");
    }
  }
}

// A sheet of one picture: its "frames" and "meta"."image".
void ReadSingleSheet(const SheetText& text, const std::string& file, SpriteSheetDescription& sheet) {
  sheet.ImageNames.push_back(SheetImageName(text.Root, file));
  std::uint64_t pixelBytes = 0;
  ReadFrames(*Member(text.Root, "frames"), text.FrameKeys, 0, file, sheet.Frames, pixelBytes);
}

// A sheet spread over many pictures: "textures", each with its "image" and "frames".
// Refusals name the texture by its place in the list.
void ReadTextures(const SheetText& text, const std::string& file, SpriteSheetDescription& sheet) {
  const Json& textures = *Member(text.Root, "textures");
  if (!textures.is_array()) throw ImportError(file + ": its \"textures\" is not a list of textures");
  if (textures.empty()) throw ImportError(file + ": the sheet lists no textures");
  std::uint64_t pixelBytes = 0;
  for (std::size_t t = 0; t < textures.size(); ++t) {
    const std::string where = file + ": texture " + std::to_string(t);
    const Json& texture = textures[t];
    if (!texture.is_object()) throw ImportError(where + ": it is not a JSON object");
    const Json* image = Member(texture, "image");
    if (image == nullptr || !image->is_string() || image->get_ref<const std::string&>().empty())
      throw ImportError(where + ": it names no picture (\"image\": \"...\")");
    const Json* frames = Member(texture, "frames");
    if (frames == nullptr) throw ImportError(where + ": it has no \"frames\"");
    sheet.ImageNames.push_back(image->get<std::string>());
    // The outline gave every item of the list its place; none is missing but for a text
    // the tree reads otherwise than the outline did.
    static const std::vector<std::string> none;
    const auto& keys = t < text.TextureFrameKeys.size() ? text.TextureFrameKeys[t] : none;
    ReadFrames(*frames, keys, static_cast<int>(t), where, sheet.Frames, pixelBytes);
  }
}

}  // namespace

SpriteSheetDescription ParseSpriteSheet(std::string_view json, const std::string& nameForMessages) {
  const SheetText text = ParseJson(json, nameForMessages);
  const Json& root = text.Root;
  if (!root.is_object()) {
    throw ImportError(nameForMessages + ": not a sprite sheet, its JSON text is " + KindOf(root) +
                      ", not an object with \"frames\" or \"textures\"");
  }
  const bool single = Member(root, "frames") != nullptr;
  if (!single && Member(root, "textures") == nullptr)
    throw ImportError(nameForMessages + ": not a sprite sheet, there is no \"frames\" (nor \"textures\")");
  SpriteSheetDescription sheet;
  try {
    if (single) {
      ReadSingleSheet(text, nameForMessages, sheet);
    } else {
      ReadTextures(text, nameForMessages, sheet);
    }
  } catch (const std::bad_alloc&) {
    throw ImportError(nameForMessages + ": not enough memory for the list of its frames");
  }
  return sheet;
}

bool LooksLikeSpriteSheet(std::span<const std::uint8_t> bytes) {
  std::size_t at = 0;
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) at = 3;
  while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n')) ++at;
  if (at == bytes.size()) return false;
  if (bytes[at] == '{' || bytes[at] == '[') return true;
  // A JSON text of one number, string, true, false or null: a JSON file still, which the
  // sheet reader refuses as no sheet.
  return Json::accept(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
}

}  // namespace zil
