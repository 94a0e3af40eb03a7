// Writes the generated seed inputs of the fuzz targets: small libraries, palette texts,
// palette files of every kind, indexed PNG files (one with a grAb chunk), recovery files and
// sprite sheets' JSON texts. (The bitmap target also takes the public bitmap corpus directly.)
//   zil-fuzz-seeds <folder>   -> <folder>/load_library/*, <folder>/palette_text/*, <folder>/bitmap/*,
//                                <folder>/palette_file/*, <folder>/recovery_file/*, <folder>/sprite_sheet/*
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../tests/support/picture_files.h"
#include "core/formats/library/library_file.h"
#include "core/formats/palette/palette_file.h"
#include "core/formats/png/png_file.h"
#include "core/formats/sprite_sheet/sprite_sheet.h"
#include "core/recovery/recovery_file.h"

namespace {

using zil::ImageEntry;
using zil::ImageLibrary;

// Pixel i holds i * 37 + 1 cut to a byte, so neighbouring pixels differ. For example, pixel 7
// gives 260, which wraps to 4. The buffer is sized by entry.PixelSize(), which uses the sizes set
// just above.
ImageEntry Entry(int width, int height, int px, int py) {
  ImageEntry entry;
  entry.Width = static_cast<std::int16_t>(width);
  entry.Height = static_cast<std::int16_t>(height);
  entry.PX = static_cast<std::int16_t>(px);
  entry.PY = static_cast<std::int16_t>(py);
  zil::PixelBuilder pixels(entry.PixelSize());
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 37 + 1);
  entry.Pixels = std::move(pixels).Freeze();
  return entry;
}

// Palette byte i is i, so the 768-byte palette never wraps. A save failure is printed and turned
// into false, so main can go on and report it through its exit code.
bool SaveSeed(const std::string& path, std::vector<ImageEntry> entries) {
  ImageLibrary doc;
  for (std::size_t i = 0; i < zil::kPaletteBytes; ++i) doc.Palette[i] = static_cast<std::uint8_t>(i);
  for (ImageEntry& entry : entries) doc.Append(std::move(entry));
  try {
    zil::SaveLibrary(path, doc);
  } catch (const zil::Error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return false;
  }
  std::filesystem::remove(zil::IndexFilePath(path));  // only the library file is read
  return true;
}

// The caption and original path fill the first two Info fields. Palette byte i is i * 5 cut to a
// byte (byte 60 gives 300, which wraps to 44), so this palette differs from the one SaveSeed
// writes.
bool SaveRecoverySeed(const std::string& path, const std::string& caption, const std::string& original,
                      std::vector<ImageEntry> entries) {
  zil::RecoverySnapshot snapshot;
  snapshot.Info = {caption, original, 1765590000, std::nullopt};
  for (std::size_t i = 0; i < zil::kPaletteBytes; ++i) snapshot.Library.Palette[i] = static_cast<std::uint8_t>(i * 5);
  for (ImageEntry& entry : entries) snapshot.Library.Append(std::move(entry));
  try {
    zil::WriteRecoveryFile(path, snapshot);
  } catch (const zil::Error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return false;
  }
  return true;
}

// Binary mode writes "\r" and "\r\n" byte for byte with no newline translation. The stream state
// after the write is returned, so a failure to open or to write yields false.
bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// Every line, the last included, ends with the given break. Colour k is k, 255 - k and k * 7 %
// 256; for example, k = 40 gives "40 215 24".
std::string PaletteText(const std::string& lineBreak) {
  std::string text = "JASC-PAL" + lineBreak + "0100" + lineBreak + "256" + lineBreak;
  for (int k = 0; k < 256; ++k)
    text += std::to_string(k) + " " + std::to_string(255 - k) + " " + std::to_string(k * 7 % 256) + lineBreak;
  return text;
}

// A sheet as zil sheet writes it, whose frames fit the fuzz target's 40 x 24 picture
// "sheet.png"; only its JSON text is a seed.
bool SaveSheetSeed(const std::string& folder) {
  ImageLibrary doc;
  // The frames mix an empty 0 x 0 image with negative and positive offsets.
  doc.Append(Entry(8, 4, 3, -4));
  doc.Append(Entry(0, 0, 0, 0));
  doc.Append(Entry(12, 6, -6, -6));
  doc.Append(Entry(4, 2, 0, 9));
  try {
    zil::WriteSpriteSheet(doc, zil::ImageRange::All(doc), folder + "/sheet.png");
  } catch (const zil::Error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return false;
  }
  std::filesystem::remove(folder + "/sheet.png");
  return true;
}

// The hash form, with a rotated frame, a trimmed one and offsets from a pivot.
constexpr const char* kHandMadeSheet = R"({"frames": {
 "b": {"frame": {"x": 1, "y": 2, "w": 3, "h": 2}, "offset": {"x": 5, "y": 6}},
 "a": {"frame": {"x": 8, "y": 0, "w": 2, "h": 3}, "rotated": true, "trimmed": false},
 "c": {"frame": {"x": 0, "y": 8, "w": 4, "h": 4}, "trimmed": true, "pivot": {"x": 0.5, "y": 1},
       "spriteSourceSize": {"x": 3, "y": 1, "w": 4, "h": 4}, "sourceSize": {"w": 10, "h": 8}}},
 "meta": {"image": "sheet.png", "size": {"w": 40, "h": 24}}}
)";

// Palette files of each kind the palette file reader tells apart.
bool WritePaletteFileSeeds(const std::string& folder, const ImageEntry& picture, const zil::PaletteBytes& colours) {
  // The palette_file folder is created here because main does not create it.
  std::filesystem::create_directories(folder);
  try {
    for (const char* name : {"/colours.pal", "/colours.gpl", "/colours.act"})
      zil::WritePaletteFile(folder + name, colours);
    // The row stride is the width because each pixel is one byte; only this PNG carries grAb
    // offsets of 3, -4.
    zil::test_support::WritePngFile8(folder + "/indexed.png", picture.Width, picture.Height, picture.Pixels.data(),
                                     picture.Width, colours, zil::PngGrab{3, -4});
    zil::test_support::WriteBitmapFile8(folder + "/indexed.bmp", picture.Width, picture.Height, picture.Pixels.data(),
                                        picture.Width, colours);
  } catch (const zil::Error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return false;
  }
  // The result is 768 bytes of 0x40 followed by four more bytes, 772 in all. The explicit length
  // of 4 keeps the embedded zero byte, which the plain const char* constructor would stop at.
  std::string act(768, '\x40');
  act += std::string("\x00\x10\xFF\xFF", 4);
  // The GIMP text has a name, a column count, a comment and a blank line, then one colour with a
  // name and one indented, tab-separated colour without a name.
  return WriteText(folder + "/counted.act", act) &&
         WriteText(folder + "/named.gpl", "GIMP Palette\nName: x\nColumns: 4\n# c\n\n1 2 3 red\n 4\t5 6\n");
}

}  // namespace

// Returns 2 on a usage error, 1 if any seed failed, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  const std::string libraries = root + "/load_library";
  const std::string palettes = root + "/palette_text";
  std::filesystem::create_directories(libraries);
  std::filesystem::create_directories(palettes);
  // Only the bitmap folder is made here, because its seeds are written further down; palette_file
  // is made by WritePaletteFileSeeds.
  std::filesystem::create_directories(root + "/bitmap");
  const std::string recoveries = root + "/recovery_file";
  std::filesystem::create_directories(recoveries);
  const std::string sheets = root + "/sprite_sheet";
  std::filesystem::create_directories(sheets);

  // Within this chain, a failed library save skips the libraries after it. The entries include the
  // int16 extremes -32768 and 32767 and a 4 x 0 image.
  bool ok = SaveSeed(libraries + "/empty.zil", {}) && SaveSeed(libraries + "/one.zil", {Entry(4, 2, 7, -44)}) &&
            SaveSeed(libraries + "/mixed.zil", {Entry(8, 3, -1, 2), Entry(0, 0, 0, 0), Entry(5, 2, 3, 3),
                                                Entry(1, 1, -32768, 32767), Entry(4, 0, 1, 1)});
  // Each later call stays to the left of && ok, so it still runs after an earlier failure; with ok
  // written first, the && would skip it.
  ok = SaveRecoverySeed(recoveries + "/new.zilrec", "새 라이브러리-0", "", {}) && ok;
  ok = SaveRecoverySeed(recoveries + "/two.zilrec", "hum.zil-1", "/data/hum.zil",
                        {Entry(8, 3, -1, 2), Entry(0, 0, 0, 0), Entry(4, 1, 7, -44)}) &&
       ok;
  ok = WriteText(palettes + "/crlf.pal", PaletteText("\r\n")) && ok;
  ok = WriteText(palettes + "/lf.pal", PaletteText("\n")) && ok;
  ok = WriteText(palettes + "/cr.pal", PaletteText("\r")) && ok;
  // The odd lines include signed and out-of-range numbers, extra spaces, tokens with suffixes, a
  // blank line, short and long lines, and a CRLF. The zero byte is appended as a char because the
  // literal constructor would stop at it.
  ok = WriteText(palettes + "/odd.pal",
                 std::string("a\nb\nc\n-1 256 +7\n  12   34 \n300x 0x10 9\n\n1 2\r\n4 5 6 7\n") + '\0' + "9 9 9\n") &&
       ok;
  ok = SaveSheetSeed(sheets) && ok;
  ok = WriteText(sheets + "/hand.json", kHandMadeSheet) && ok;
  // An 8 x 3 picture with palette byte i equal to i * 3 cut to a byte. The bitmap folder gets one
  // PNG without a grAb chunk and one with offsets -7, 44.
  const ImageEntry picture = Entry(8, 3, 0, 0);
  zil::PaletteBytes colours{};
  for (std::size_t i = 0; i < zil::kPaletteBytes; ++i) colours[i] = static_cast<std::uint8_t>(i * 3);
  try {
    zil::test_support::WritePngFile8(root + "/bitmap/indexed.png", picture.Width, picture.Height, picture.Pixels.data(),
                                     picture.Width, colours);
    zil::test_support::WritePngFile8(root + "/bitmap/offsets.png", picture.Width, picture.Height, picture.Pixels.data(),
                                     picture.Width, colours, zil::PngGrab{-7, 44});
  } catch (const zil::Error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    ok = false;
  }
  ok = WritePaletteFileSeeds(root + "/palette_file", picture, colours) && ok;
  return ok ? 0 : 1;
}
