// Sprite sheets: a run of images written as one PNG picture with its JSON frames, and
// sheets (ours and hand-made ones) cut back into images; bad sheets refused whole.
#include "core/formats/sprite_sheet/sprite_sheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/formats/library/library_file.h"
#include "core/import_export/bitmap_import.h"
#include "core/import_export/image_export.h"
#include "support/library_builders.h"
#include "support/library_expectations.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"

namespace zil {
namespace {

namespace fs = std::filesystem;
using test_support::EntryFromRows;
using test_support::ExpectSameLibrary;
using test_support::MakeEntry;
using test_support::SolidEntry;
using test_support::WriteBitmapFile8;
using test_support::WritePngFile8;

// 256 distinct colours with the reserved bytes 0, as a PNG palette brings them back.
PaletteBytes FullPalette() {
  PaletteBytes palette{};
  for (std::size_t i = 0; i < 256; ++i) {
    palette[i * 4] = static_cast<std::uint8_t>(i);
    palette[i * 4 + 1] = static_cast<std::uint8_t>(255 - i);
    palette[i * 4 + 2] = static_cast<std::uint8_t>(i * 7);
  }
  return palette;
}

// Upright pixel (x, y) of an entry.
std::uint8_t PixelAt(const ImageEntry& entry, int x, int y) {
  return entry.Pixels[static_cast<std::size_t>(entry.Height - 1 - y) * static_cast<std::size_t>(entry.Width) +
                      static_cast<std::size_t>(x)];
}

nlohmann::json ReadJson(const std::string& path) {
  const test_support::Bytes bytes = test_support::ReadAll(path);
  return nlohmann::json::parse(bytes.begin(), bytes.end());
}

class SpriteSheetTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder_.Path(name); }

  // A sheet picture whose upright pixel (x, y) is (x + 16 * y) % 256, with FullPalette.
  std::string CountingPicture(const std::string& name, int width, int height) const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        pixels[static_cast<std::size_t>((height - 1 - y) * width + x)] = static_cast<std::uint8_t>((x + 16 * y) % 256);
    WritePngFile8(Path(name), width, height, pixels.data(), width, FullPalette());
    return Path(name);
  }

  // `doc` written as a sheet and imported into a fresh library with transparent index 0.
  ImageLibrary RoundTrip(const ImageLibrary& doc, std::vector<int>* leftOut = nullptr) {
    const std::vector<int> out = WriteSpriteSheet(doc, ImageRange::All(doc), Path("sheet.png"));
    if (leftOut != nullptr) *leftOut = out;
    ImageLibrary back;
    ImportSpriteSheet(back, Path("sheet.json"), 0);
    return back;
  }

  test_support::TempFolder folder_;
};

TEST_F(SpriteSheetTest, BuiltLibraryComesBackTheSameAndEmptyImagesAreLeftOut) {
  ImageLibrary doc;
  doc.Palette = FullPalette();
  doc.Append(MakeEntry(8, 3, -4, -3, 1));
  doc.Append(ImageEntry{});  // no pixels
  doc.Append(MakeEntry(16, 9, 7, -44, 2));
  doc.Append(MakeEntry(4, 1, -32768, 32767, 3));
  doc.Append(SolidEntry(12, 0));  // a width but no rows
  doc.Append(MakeEntry(20, 2, 0, 0, 4));
  std::vector<int> leftOut;
  const ImageLibrary back = RoundTrip(doc, &leftOut);
  EXPECT_EQ(leftOut, (std::vector<int>{1, 4}));
  ImageLibrary expected = doc;
  expected.Remove(4);
  expected.Remove(1);
  ExpectSameLibrary(back, expected);

  const nlohmann::json json = ReadJson(Path("sheet.json"));
  EXPECT_EQ(json["meta"]["image"], "sheet.png");
  EXPECT_EQ(json["meta"]["app"], "ziledit");
  EXPECT_EQ(json["meta"]["format"], "I8");
  const nlohmann::json& second = json["frames"][1];
  EXPECT_EQ(second["filename"], "000002.png");
  EXPECT_EQ(second["sourceSize"], (nlohmann::json{{"w", 16}, {"h", 9}}));
  EXPECT_EQ(second["offset"], (nlohmann::json{{"x", 7}, {"y", -44}}));
  EXPECT_DOUBLE_EQ(second["pivot"]["x"].get<double>(), -7.0 / 16);
  EXPECT_DOUBLE_EQ(second["pivot"]["y"].get<double>(), 44.0 / 9);
  EXPECT_EQ(second["duration"], 100);
  EXPECT_EQ(second["anchor"], second["pivot"]);
}

// The table form keys each frame by the sheet's name and the image's index, so that the
// frames of two sheets loaded into one engine keep apart; both forms last as long as the
// frame rate says and come back as the same images.
TEST_F(SpriteSheetTest, HashFormKeysFramesBySheetAndIndexAndFollowsTheFrameRate) {
  ImageLibrary doc;
  doc.Palette = FullPalette();
  doc.Append(MakeEntry(8, 3, -4, -3, 1));
  doc.Append(ImageEntry{});  // no pixels: no frame
  doc.Append(MakeEntry(16, 9, 7, -44, 2));
  const auto write = [&](const std::string& name, SpriteSheetForm form, int fps) {
    WriteSpriteSheet(doc, ImageRange::All(doc), Path(name + ".png"), {.Form = form, .FramesPerSecond = fps});
    const test_support::Bytes bytes = test_support::ReadAll(Path(name + ".json"));
    return nlohmann::ordered_json::parse(bytes.begin(), bytes.end());
  };
  const nlohmann::ordered_json walk = write("walk", SpriteSheetForm::Hash, 4);
  const nlohmann::ordered_json run = write("run", SpriteSheetForm::Hash, 10);
  const nlohmann::ordered_json list = write("list", SpriteSheetForm::Array, 24);
  ASSERT_TRUE(walk["frames"].is_object());
  std::vector<std::string> keys;
  for (const auto& [key, frame] : walk["frames"].items()) {
    keys.push_back(key);
    EXPECT_FALSE(frame.contains("filename")) << key;
    EXPECT_EQ(frame["duration"], 250) << key;
    EXPECT_EQ(frame["anchor"], frame["pivot"]) << key;
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"walk_000000", "walk_000002"}));
  EXPECT_TRUE(run["frames"].contains("run_000002"));
  EXPECT_EQ(run["frames"]["run_000002"]["duration"], 100);
  ASSERT_TRUE(list["frames"].is_array());
  EXPECT_EQ(list["frames"][1]["filename"], "000002.png");
  EXPECT_EQ(list["frames"][1]["duration"], 42);

  ImageLibrary fromHash, fromList;
  ImportSpriteSheet(fromHash, Path("walk.json"), 0);
  ImportSpriteSheet(fromList, Path("list.json"), 0);
  ImageLibrary expected = doc;
  expected.Remove(1);
  ExpectSameLibrary(fromHash, expected);
  ExpectSameLibrary(fromList, expected);
}

TEST_F(SpriteSheetTest, FrameNamesDurationsAndRatesRefused) {
  const std::pair<const char*, const char*> names[] = {
      {"walk.png", "walk_000003"}, {"out/hero.run.png", "hero.run_000003"}, {"noextension", "noextension_000003"}};
  for (const auto& [path, name] : names) EXPECT_EQ(SpriteSheetFrameName(path, 3), name) << path;
  const std::pair<int, int> durations[] = {{1, 1000}, {3, 333}, {7, 143}, {10, 100}, {24, 42}, {60, 17}, {1000, 1}};
  for (const auto& [fps, ms] : durations) EXPECT_EQ(SpriteSheetFrameDuration(fps), ms) << fps;
  ImageLibrary doc;
  doc.Append(SolidEntry(4, 4));
  for (const int fps : {0, -1, 1001}) {
    EXPECT_THROW(SpriteSheetFrameDuration(fps), Error) << fps;
    EXPECT_THROW(WriteSpriteSheet(doc, ImageRange::All(doc), Path("x.png"), {.FramesPerSecond = fps}), Error) << fps;
  }
  EXPECT_TRUE(fs::is_empty(folder_.Root()));
}

// A sheet spread over many pictures, as packers write it: each texture's frames are cut
// from its own picture (a list in one, a table in another), in the order of the text,
// and the pictures' colours come in one after another.
TEST_F(SpriteSheetTest, TexturesAreCutEachFromItsOwnPicture) {
  CountingPicture("first.png", 16, 16);
  PaletteBytes reversed{};
  for (std::size_t i = 0; i < kPaletteBytes; ++i) reversed[i] = i % 4 == 3 ? 0 : static_cast<std::uint8_t>(255 - i);
  std::vector<std::uint8_t> pixels(8 * 8);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(200 + i % 50);
  WritePngFile8(Path("second.png"), 8, 8, pixels.data(), 8, reversed);  // upright (x, y): 200 + (56 - 8y + x) % 50
  folder_.Write("atlas.json", R"({"textures": [
    {"image": "first.png", "format": "RGBA8888", "size": {"w": 16, "h": 16}, "scale": 1,
     "frames": [{"filename": "a", "frame": {"x": 1, "y": 2, "w": 4, "h": 2}, "offset": {"x": 5, "y": 6}},
                {"filename": "b", "frame": {"x": 0, "y": 0, "w": 4, "h": 1}}]},
    {"image": "second.png", "frames": {
       "d": {"frame": {"x": 4, "y": 4, "w": 4, "h": 4}, "anchor": {"x": 0, "y": 0}, "pivot": {"x": 0.5, "y": 1}},
       "c": {"frame": {"x": 0, "y": 0, "w": 4, "h": 1}, "anchor": {"x": 0.25, "y": 1}}}}],
   "meta": {"app": "another packer"}})");
  ImageLibrary doc;
  doc.Append(SolidEntry(4, 1));
  ImportPictureOrSheet(doc, Path("atlas.json"), 0);
  ASSERT_EQ(doc.Count(), 5);
  EXPECT_EQ(PixelAt(doc.At(1), 0, 0), 1 + 16 * 2);
  EXPECT_EQ(doc.At(1).PX, 5);
  EXPECT_EQ(PixelAt(doc.At(2), 3, 0), 3);
  EXPECT_EQ(doc.At(3).Height, 4);  // "d" first, as the text lists it
  EXPECT_EQ(PixelAt(doc.At(3), 0, 0), 200 + (56 - 8 * 4 + 4) % 50);
  EXPECT_EQ(doc.At(3).PX, -2);
  EXPECT_EQ(doc.At(3).PY, -4);
  EXPECT_EQ(PixelAt(doc.At(4), 1, 0), 200 + (56 + 1) % 50);
  EXPECT_EQ(doc.At(4).PX, -1);  // from "anchor" where there is no "pivot"
  EXPECT_EQ(doc.At(4).PY, -1);
  EXPECT_EQ(doc.Palette, reversed);  // the last picture's colours over the first's
}

// Libraries made by importing pictures, whose widths were padded on the way in.
TEST_F(SpriteSheetTest, ImportedPicturesComeBackTheSame) {
  std::vector<std::uint8_t> pixels(5 * 7);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 11 + 3);
  WritePngFile8(Path("a.png"), 5, 7, pixels.data(), 5, FullPalette());
  WriteBitmapFile8(Path("b.bmp"), 7, 5, pixels.data(), 7, FullPalette());
  for (const char* source : {"a.png", "b.bmp"}) {
    SCOPED_TRACE(source);
    ImageLibrary doc;
    ImportBitmapFile(doc, Path(source), 0);
    ImportBitmapFile(doc, Path(source), 0);
    doc.At(1).PX = 3;
    ExpectSameLibrary(RoundTrip(doc), doc);
  }
}

// A hand-made sheet in the hash form, keys not in alphabetical order, with a rotated
// frame and a trimmed one. The picture's upright pixel (x, y) is x + 16 * y.
TEST_F(SpriteSheetTest, HashFormRotatedAndTrimmedFrames) {
  CountingPicture("hand.png", 16, 16);
  folder_.Write("hand.json", R"({"frames": {
    "b": {"frame": {"x": 1, "y": 2, "w": 3, "h": 2}, "offset": {"x": 5, "y": 6}},
    "a": {"frame": {"x": 8, "y": 0, "w": 2, "h": 3}, "rotated": true, "offset": {"x": 0, "y": 0}},
    "c": {"frame": {"x": 0, "y": 8, "w": 4, "h": 4}, "trimmed": true, "pivot": {"x": 0.5, "y": 1},
          "spriteSourceSize": {"x": 3, "y": 1, "w": 4, "h": 4}, "sourceSize": {"w": 10, "h": 8}}},
   "meta": {"image": "hand.png"}})");
  ImageLibrary doc;
  doc.Append(SolidEntry(4, 1));
  ImportSpriteSheet(doc, Path("hand.json"), 0);
  ASSERT_EQ(doc.Count(), 4);
  EXPECT_EQ(doc.Palette, FullPalette());

  const ImageEntry& b = doc.At(1);
  EXPECT_EQ(b.Width, 4);  // 3 padded to a row of 4
  EXPECT_EQ(b.Height, 2);
  EXPECT_EQ(b.PX, 5);
  EXPECT_EQ(b.PY, 6);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(b, x, y), 1 + x + 16 * (2 + y));
    EXPECT_EQ(PixelAt(b, 3, y), 0);
  }

  // Stored turned clockwise in the 3 x 2 region at 8, 0: upright (x, y) lies at
  // (8 + 2 - y, 0 + x).
  const ImageEntry& a = doc.At(2);
  EXPECT_EQ(a.Width, 4);
  EXPECT_EQ(a.Height, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(PixelAt(a, x, y), (8 + 2 - y) + 16 * x) << x << "," << y;

  // Pivot half way along and at the bottom of the 10 x 8 source, moved by where the
  // trimmed pixels lay in it.
  const ImageEntry& c = doc.At(3);
  EXPECT_EQ(c.PX, -5 + 3);
  EXPECT_EQ(c.PY, -8 + 1);
  EXPECT_EQ(PixelAt(c, 2, 3), 2 + 16 * 11);

  // A key given twice keeps its first place and takes its last frame.
  const SpriteSheetDescription twice = ParseSpriteSheet(R"({"frames": {
    "z": {"frame": {"x": 1, "y": 0, "w": 1, "h": 1}}, "y": {"frame": {"x": 2, "y": 0, "w": 1, "h": 1}},
    "z": {"frame": {"x": 3, "y": 0, "w": 1, "h": 1}}}, "meta": {"image": "p.png"}})",
                                                        "twice.json");
  ASSERT_EQ(twice.Frames.size(), 2u);
  EXPECT_EQ(twice.Frames[0].Name, "z");
  EXPECT_EQ(twice.Frames[0].X, 3);
  EXPECT_EQ(twice.Frames[1].Name, "y");
}

TEST_F(SpriteSheetTest, OffsetsComeFromOffsetElsePivotElseTheImportDefault) {
  struct Case {
    const char* extra;
    int px, py;
  } cases[] = {
      {R"("offset": {"x": -3, "y": 4}, "pivot": {"x": 9, "y": 9})", -3, 4},
      {R"("pivot": {"x": 0.5, "y": 1.0})", -4, -6},
      {R"("pivot": {"x": 0.25, "y": 0.5}, "sourceSize": {"w": 10, "h": 10})", -3, -5},  // -2.5 rounds away from 0
      {R"("sourceSize": {"w": 8, "h": 6})", kImportedPX, kImportedPY},
      {R"("offset": {"x": 1, "y": 1}, "spriteSourceSize": {"x": 2, "y": 3, "w": 8, "h": 6},
          "sourceSize": {"w": 12, "h": 9})",
       3, 4},
      {R"("offset": {"x": 1, "y": 1}, "spriteSourceSize": {"x": 2, "y": 3, "w": 8, "h": 6})", 1, 1},  // untrimmed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    const std::string json =
        std::string(R"({"frames": [{"filename": "f", "frame": {"x": 0, "y": 0, "w": 8, "h": 6}, )") + c.extra +
        R"(}], "meta": {"image": "p.png"}})";
    const SpriteSheetDescription sheet = ParseSpriteSheet(json, "s.json");
    ASSERT_EQ(sheet.Frames.size(), 1u);
    EXPECT_EQ(sheet.ImageNames, std::vector<std::string>{"p.png"});
    EXPECT_EQ(sheet.Frames[0].PX, c.px);
    EXPECT_EQ(sheet.Frames[0].PY, c.py);
  }
}

// Every refusal leaves the library as it was and names the file and the first bad frame.
TEST_F(SpriteSheetTest, BadSheetsAreRefusedWhole) {
  CountingPicture("p.png", 64, 64);
  CountingPicture("narrow.png", 5, 3);  // its rows are padded to 8 once read
  const std::string good = R"({"filename": "walk 0", "frame": {"x": 0, "y": 0, "w": 4, "h": 4}})";
  const auto sheet = [&](const std::string& badFrame) {
    return R"({"frames": [)" + good + ", " + good + ", " + good + ", " + badFrame + R"(], "meta": {"image": "p.png"}})";
  };
  struct Case {
    std::string json;
    std::string message;
  } cases[] = {
      {R"({"frames": [ {"frame": )", "s.json: not a sprite sheet, the JSON text is damaged at byte"},
      {R"({"meta": {"image": "p.png"}})", "there is no \"frames\""},
      {R"([1, 2])", "s.json: not a sprite sheet, its JSON text is a list, not an object with \"frames\""},
      {R"({"a": 1})", "s.json: not a sprite sheet, there is no \"frames\" (nor \"textures\")"},
      {R"({"textures": {"image": "p.png"}})", "s.json: its \"textures\" is not a list"},
      {R"({"textures": [{"frames": [)" + good + "]}]}", "s.json: texture 0: it names no picture"},
      {R"({"textures": [{"image": "p.png", "frames": [)" + good + R"(]}, {"image": "p.png"}]})",
       "s.json: texture 1: it has no \"frames\""},
      {R"({"textures": [{"image": "p.png", "frames": [)" + good + R"(]}, {"image": "p.png", "frames": [)" + good +
           R"(, {"filename": "walk 3", "frame": {"x": 0, "y": 0, "w": 4}}]}]})",
       "s.json: texture 1: frame 1 (\"walk 3\"): its region's \"h\" is missing"},
      // All or nothing: the frames of a good first texture do not come in either.
      {R"({"textures": [{"image": "p.png", "frames": [)" + good + R"(]}, {"image": "gone.png", "frames": [)" + good +
           "]}]}",
       "gone.png: no such file"},
      {R"({"textures": [{"image": "p.png", "frames": [)" + good +
           R"(]}, {"image": "narrow.png", "frames": [{"filename": "edge", "frame": {"x": 3, "y": 0, "w": 3, "h": 3}}]}]})",
       "s.json: frame 1 (\"edge\"): lies outside the sheet image narrow.png (5 x 3)"},
      {R"({"frames": [], "meta": {"image": "p.png"}})", "lists no frames"},
      {R"({"frames": [)" + good + "]}", "names no picture"},
      {R"({"frames": [)" + good + R"(], "meta": {"image": "gone.png"}})", "gone.png: no such file"},
      {sheet(R"({"filename": "walk 3", "frame": {"x": 62, "y": 0, "w": 4, "h": 4}})"),
       "s.json: frame 3 (\"walk 3\"): lies outside the sheet image (64 x 64)"},
      {sheet(R"({"filename": "walk 3", "frame": {"x": 60, "y": 60, "w": 2, "h": 5}, "rotated": true})"),
       "frame 3 (\"walk 3\"): lies outside"},
      {R"({"frames": [{"filename": "edge", "frame": {"x": 3, "y": 0, "w": 3, "h": 3}}], "meta": {"image": "narrow.png"}})",
       "s.json: frame 0 (\"edge\"): lies outside the sheet image (5 x 3)"},
      {R"({"frames": [{"frame": {"x": 2, "y": 0, "w": 3, "h": 4}, "rotated": true}], "meta": {"image": "narrow.png"}})",
       "frame 0: lies outside the sheet image (5 x 3)"},
      {sheet(R"({"filename": "walk 3", "frame": {"x": 0, "y": 0, "w": 32765, "h": 1}})"),
       "frame 3 (\"walk 3\"): it is 32765 x 1 pixels"},
      {sheet(R"({"filename": "walk 3", "frame": {"x": 0, "y": 0, "w": 4, "h": 0}})"),
       "frame 3 (\"walk 3\"): its region is empty"},
      {sheet(R"({"filename": "walk 3", "frame": {"x": 0, "y": 0, "w": 4.5, "h": 4}})"),
       "\"w\" is missing or not a whole"},
      {sheet(R"({"filename": "walk 3", "frame": {"x": -1, "y": 0, "w": 4, "h": 4}})"), "\"x\" is negative"},
      {sheet(R"({"filename": "walk 3", "frame": {"x": 0, "y": 0, "w": 4}})"), "\"h\" is missing"},
      {sheet(R"({"frame": {"x": 0, "y": 0, "w": 4, "h": 4}, "offset": {"x": 40000, "y": 0}})"),
       "frame 3: its offsets 40000, 0 lie outside -32768 to 32767"},
      {sheet(R"({"filename": "walk 3"})"), "frame 3 (\"walk 3\"): it has no region"},
      {sheet("7"), "frame 3: it is not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const std::string path = folder_.Write("s.json", c.json);
    ImageLibrary doc;
    doc.Palette = test_support::PatternPalette();
    doc.Append(MakeEntry(8, 2, 1, 2, 3));
    const ImageLibrary before = doc;
    try {
      ImportSpriteSheet(doc, path, 0);
      ADD_FAILURE() << "accepted";
    } catch (const ImportError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
      EXPECT_TRUE(std::string(error.what()).starts_with(path)) << error.what();
    }
    ExpectSameLibrary(doc, before);
  }
}

// A tiny text asking for the whole picture a million times is refused before anything is cut.
TEST_F(SpriteSheetTest, FramesOfTooManyPixelsInAllAreRefused) {
  std::string json = R"({"frames": [)";
  for (int i = 0; i < 5000; ++i)
    json += std::string(i == 0 ? "" : ",") + R"({"frame": {"x": 0, "y": 0, "w": 32764, "h": 32767}})";
  json += R"(], "meta": {"image": "p.png"}})";
  try {
    ParseSpriteSheet(json, "big.json");
    ADD_FAILURE() << "accepted";
  } catch (const ImportError& error) {
    EXPECT_NE(std::string(error.what()).find("big.json: frame 4: the frames up to here hold more than 4 GiB"),
              std::string::npos)
        << error.what();
  }
}

// A sheet whose frames would put images past where a library file can place one is refused
// before its picture is read (the picture here is not even there), and so is a picture
// that would start past it; what fits goes in.
TEST_F(SpriteSheetTest, ImportsALibraryFileCouldNotHoldAreRefusedBeforeReadingPixels) {
  const std::string json = folder_.Write("big.json", R"({"frames": [{"frame": {"x": 0, "y": 0, "w": 32764, "h": 32767}},
                                 {"frame": {"x": 0, "y": 0, "w": 32764, "h": 32767}},
                                 {"frame": {"x": 0, "y": 0, "w": 32764, "h": 32767}},
                                 {"frame": {"x": 0, "y": 0, "w": 32764, "h": 32767}}],
                      "meta": {"image": "absent.png"}})");  // 4 GiB of pixels
  ImageLibrary doc;
  doc.Append(MakeEntry(8, 2, 1, 2, 3));
  const ImageLibrary before = doc;
  try {
    ImportPictureOrSheet(doc, json, 0);
    ADD_FAILURE() << "accepted";
  } catch (const ImportError& error) {
    EXPECT_NE(std::string(error.what()).find("big.json: frame 3 and the frames after it do not fit"), std::string::npos)
        << error.what();
  }
  ExpectSameLibrary(doc, before);

  CountingPicture("p.png", 4, 4);
  const std::uint64_t full = kLastImageStart + 1;
  EXPECT_THROW(ImportPictureOrSheet(doc, folder_.Path("p.png"), 0, full), ImportError);
  ExpectSameLibrary(doc, before);
  ImportPictureOrSheet(doc, folder_.Path("p.png"), 0, kLastImageStart);  // it may start right there
  EXPECT_EQ(doc.Count(), 2);
}

// What the JSON reader quotes of a text it stumbled over is cut short in the message.
TEST_F(SpriteSheetTest, LongValuesAreNotEchoedWhole) {
  const std::string texts[] = {
      R"({"frames": [{"frame": {"x": )" + std::string(5000, '9') + "}}]}",
      R"({"frames": [{"frame": {"x": ")" + std::string(5000, 'x'),  // a string that never ends
  };
  for (const std::string& text : texts) {
    try {
      ParseSpriteSheet(text, "long.json");
      ADD_FAILURE() << "accepted";
    } catch (const ImportError& error) {
      const std::string message = error.what();
      EXPECT_TRUE(message.starts_with("long.json: not a sprite sheet")) << message;
      EXPECT_LT(message.size(), 250u) << message;
      EXPECT_TRUE(message.ends_with("...)")) << message;
    }
  }
}

// Values nested ever deeper, where the frames are and beside them, are refused by how
// deep they go rather than followed down until the stack runs out.
TEST_F(SpriteSheetTest, DeeplyNestedTextIsRefused) {
  constexpr int kDepth = 100000;
  std::string nestedObjects;
  for (int i = 0; i < kDepth; ++i) nestedObjects += R"({"a": )";
  nestedObjects += "0" + std::string(kDepth, '}');
  const std::string texts[] = {
      R"({"frames": )" + std::string(kDepth, '[') + std::string(kDepth, ']') + R"(, "meta": {"image": "p.png"}})",
      R"({"frames": [], "meta": )" + nestedObjects + "}",
  };
  for (const std::string& text : texts) {
    try {
      ParseSpriteSheet(text, "deep.json");
      ADD_FAILURE() << "accepted";
    } catch (const ImportError& error) {
      EXPECT_TRUE(std::string(error.what()).starts_with("deep.json: not a sprite sheet, its JSON values are nested"))
          << error.what();
    }
  }
}

TEST_F(SpriteSheetTest, LayoutIsAGridOfLargestCellsNearSquareByDefault) {
  struct Case {
    int count, width, height, columns, expectedColumns, expectedRows;
  } cases[] = {
      {1, 8, 8, 0, 1, 1},  {4, 8, 8, 0, 2, 2}, {5, 8, 8, 0, 2, 3},   // 16 x 24 as square as 24 x 16: fewer columns
      {6, 8, 8, 0, 2, 3},  {9, 8, 8, 0, 3, 3}, {4, 32, 8, 0, 1, 4},  // 32 x 32
      {4, 8, 32, 0, 4, 1}, {7, 8, 8, 3, 3, 3}, {3, 8, 8, 10, 3, 1},  // more columns than images
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " images, columns " + std::to_string(c.columns));
    ImageLibrary doc;
    for (int i = 0; i < c.count; ++i) doc.Append(SolidEntry(c.width, c.height));
    const SpriteSheetLayout layout = LayOutSpriteSheet(doc, ImageRange::All(doc), c.columns);
    EXPECT_EQ(layout.Columns, c.expectedColumns);
    EXPECT_EQ(layout.Rows, c.expectedRows);
  }
}

// Images of different sizes in a range: cells as large as the largest; no two frames
// overlap and every frame lies inside the picture.
TEST_F(SpriteSheetTest, FramesOfARangeDoNotOverlap) {
  ImageLibrary doc;
  doc.Palette = FullPalette();
  for (int i = 0; i < 9; ++i) doc.Append(MakeEntry(4 * (1 + i % 4), 1 + 3 * (i % 3), 0, 0, i));
  EXPECT_TRUE(WriteSpriteSheet(doc, {2, 8}, Path("run.png"), {.Columns = 4}).empty());
  const nlohmann::json json = ReadJson(Path("run.json"));
  ASSERT_EQ(json["frames"].size(), 7u);
  EXPECT_EQ(json["meta"]["size"], (nlohmann::json{{"w", 4 * 16}, {"h", 2 * 7}}));
  std::vector<std::vector<int>> owner(14, std::vector<int>(64, -1));
  for (std::size_t k = 0; k < json["frames"].size(); ++k) {
    const nlohmann::json& frame = json["frames"][k]["frame"];
    EXPECT_EQ(json["frames"][k]["filename"], ExportFileName(static_cast<int>(k) + 2, ExportFormat::Png));
    for (int y = frame["y"]; y < frame["y"].get<int>() + frame["h"].get<int>(); ++y) {
      for (int x = frame["x"]; x < frame["x"].get<int>() + frame["w"].get<int>(); ++x) {
        ASSERT_LT(y, 14);
        ASSERT_LT(x, 64);
        EXPECT_EQ(owner[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)], -1)
            << "overlap at " << x << "," << y;
        owner[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = static_cast<int>(k);
      }
    }
  }
  ImageLibrary back;
  ImportSpriteSheet(back, Path("run.json"), 0);
  ASSERT_EQ(back.Count(), 7);
  EXPECT_TRUE(back.At(6).Pixels == doc.At(8).Pixels);
}

TEST_F(SpriteSheetTest, SheetsThatCannotBeWrittenLeaveNoFile) {
  ImageLibrary doc;
  doc.Append(ImageEntry{});
  doc.Append(SolidEntry(8, 0));
  doc.Append(SolidEntry(16384, 2));
  doc.Append(SolidEntry(16384, 2));
  doc.Append(SolidEntry(16384, 2));
  const std::string png = Path("out.png");
  const struct {
    ImageRange range;
    int columns;
    const char* message;
  } cases[] = {
      {{0, 1}, 0, "out.png: no image of 0-1 has pixels"},
      {{2, 4}, 3, "out.png: the sheet would be 49152 x 2 pixels"},
      {{0, 9}, 0, "range 0-9 goes beyond the last image"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      WriteSpriteSheet(doc, c.range, png, {.Columns = c.columns});
      ADD_FAILURE() << "written";
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
    EXPECT_TRUE(fs::is_empty(folder_.Root()));
  }
  // Fewer columns make it fit.
  EXPECT_EQ(WriteSpriteSheet(doc, {0, 4}, png, {.Columns = 1}), (std::vector<int>{0, 1}));
  EXPECT_TRUE(fs::exists(Path("out.json")));
}

TEST_F(SpriteSheetTest, SheetsAreToldByTheirContent) {
  CountingPicture("p.png", 4, 4);
  const struct {
    const char* name;
    std::string text;
    bool sheet;
  } cases[] = {
      {"a.json", R"({"frames": []})", true},
      {"sheet.txt", "\xEF\xBB\xBF \r\n\t{\"meta\": {}, \"frames\": {}}", true},
      // A damaged sheet is still a sheet, so its reader says what is wrong with it.
      {"b.json", R"({"meta": {}})", true},
      {"c.json", R"([{"frames": []}])", true},
      {"f.json", " 12\n", true},  // JSON, but no sheet: the sheet reader says so
      {"g.txt", "hello", false},
      {"d.json", R"({"frames": [)", true},
      {"e.json", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LooksLikeSpriteSheet(folder_.Write(c.name, c.text)), c.sheet);
  }
  EXPECT_FALSE(LooksLikeSpriteSheet(Path("p.png")));
  EXPECT_FALSE(LooksLikeSpriteSheet(Path("missing.json")));
  EXPECT_FALSE(LooksLikeSpriteSheet(folder_.Root()));
}

}  // namespace
}  // namespace zil
