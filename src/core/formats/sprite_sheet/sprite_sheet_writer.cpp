#include <cstring>
#include <filesystem>
#include <new>
#include <nlohmann/json.hpp>

#include "core/file_access/atomic_file.h"
#include "core/file_access/file_path.h"
#include "core/formats/png/png_file.h"
#include "core/formats/sprite_sheet/sprite_sheet.h"
#include "core/import_export/image_export.h"
#include "core/support/version.h"

namespace zil {

namespace {

using Json = nlohmann::ordered_json;

std::string SizeText(std::int64_t width, std::int64_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// Refuses a sheet no picture reader of this system could take back, before its pixels
// are allocated (which also bounds them to 32767 x 32767 bytes).
void CheckSheetSize(const SpriteSheetLayout& layout, const std::string& pngPath) {
  if (layout.Width() > kLargestSheetSide || layout.Height() > kLargestSheetSide) {
    throw Error(pngPath + ": the sheet would be " + SizeText(layout.Width(), layout.Height()) + " pixels (" +
                std::to_string(layout.Columns) + " columns of " + std::to_string(layout.CellWidth) + " x " +
                std::to_string(layout.CellHeight) + " cells); a side can be at most 32767");
  }
}

// The sheet's pixels, bottom row first as EncodePng8 takes them, index 0 where no image is.
std::vector<std::uint8_t> SheetPixels(const ImageLibrary& doc, const SpriteSheetLayout& layout) {
  const auto width = static_cast<std::size_t>(layout.Width());
  const auto height = static_cast<std::size_t>(layout.Height());
  std::vector<std::uint8_t> pixels(width * height, 0);
  for (std::size_t cell = 0; cell < layout.Placed.size(); ++cell) {
    const int index = layout.Placed[cell];
    const ImageEntry& entry = doc.At(index);
    if (entry.Pixels.size() < entry.PixelSize())
      throw Error("cannot export image " + std::to_string(index) + ": its pixels are missing");
    const std::size_t left =
        (cell % static_cast<std::size_t>(layout.Columns)) * static_cast<std::size_t>(layout.CellWidth);
    const std::size_t top =
        (cell / static_cast<std::size_t>(layout.Columns)) * static_cast<std::size_t>(layout.CellHeight);
    const auto stride = static_cast<std::size_t>(RowStride(entry.Width));
    // Entry row r (bottom-up) is upright row Height - 1 - r of the image, so it lands on
    // upright sheet row top + Height - 1 - r.
    for (std::size_t r = 0; r < static_cast<std::size_t>(entry.Height); ++r) {
      const std::size_t sheetRow = height - 1 - (top + static_cast<std::size_t>(entry.Height) - 1 - r);
      std::memcpy(pixels.data() + sheetRow * width + left, entry.Pixels.data() + r * stride,
                  static_cast<std::size_t>(entry.Width));
    }
  }
  return pixels;
}

// The frame's place and size on the sheet, its offsets and how long it shows.
Json FrameJson(const ImageEntry& entry, int left, int top, int duration) {
  const int w = entry.Width;
  const int h = entry.Height;
  Json frame;
  frame["frame"] = {{"x", left}, {"y", top}, {"w", w}, {"h", h}};
  frame["rotated"] = false;
  frame["trimmed"] = false;
  frame["spriteSourceSize"] = {{"x", 0}, {"y", 0}, {"w", w}, {"h", h}};
  frame["sourceSize"] = {{"w", w}, {"h", h}};
  frame["duration"] = duration;
  frame["offset"] = {{"x", entry.PX}, {"y", entry.PY}};
  // Negated as whole numbers first, so an offset of 0 gives 0 rather than -0.
  frame["pivot"] = {{"x", static_cast<double>(-entry.PX) / w}, {"y", static_cast<double>(-entry.PY) / h}};
  // The same point under the name pixi.js reads.
  frame["anchor"] = frame["pivot"];
  return frame;
}

// One line of the "frames" list or table for the image of `cell`.
std::string FrameLine(const ImageLibrary& doc, const SpriteSheetLayout& layout, std::size_t cell,
                      const std::string& pngPath, const SpriteSheetOptions& options) {
  const int index = layout.Placed[cell];
  const int left = static_cast<int>(cell % static_cast<std::size_t>(layout.Columns)) * layout.CellWidth;
  const int top = static_cast<int>(cell / static_cast<std::size_t>(layout.Columns)) * layout.CellHeight;
  const Json frame = FrameJson(doc.At(index), left, top, SpriteSheetFrameDuration(options.FramesPerSecond));
  if (options.Form == SpriteSheetForm::Hash)
    return Json(SpriteSheetFrameName(pngPath, index)).dump() + ": " + frame.dump();
  Json named = {{"filename", ExportFileName(index, ExportFormat::Png)}};
  named.update(frame);
  return named.dump();
}

// The JSON text: one frame a line, so that a sheet of many frames stays readable and
// diffs well.
std::string SheetJson(const ImageLibrary& doc, const SpriteSheetLayout& layout, const std::string& pngPath,
                      const SpriteSheetOptions& options) {
  const bool hash = options.Form == SpriteSheetForm::Hash;
  std::string text = hash ? "{\"frames\": {\n" : "{\"frames\": [\n";
  for (std::size_t cell = 0; cell < layout.Placed.size(); ++cell) {
    text += " " + FrameLine(doc, layout, cell, pngPath, options);
    text += cell + 1 < layout.Placed.size() ? ",\n" : "\n";
  }
  Json meta;
  meta["app"] = "ziledit";
  meta["version"] = kVersion;
  meta["image"] = FileNameOf(pngPath);
  meta["format"] = "I8";
  meta["size"] = {{"w", layout.Width()}, {"h", layout.Height()}};
  meta["scale"] = "1";
  text += hash ? "}" : "]";
  text += ",\n\"meta\": " + meta.dump() + "\n}\n";
  return text;
}

// Writes both files beside their places, then puts them in place together.
void WriteBoth(const std::string& pngPath, std::span<const std::uint8_t> png, const std::string& jsonPath,
               std::string_view json) {
  AtomicFile pngFile(pngPath);
  // The JSON file lies in the same folder, which the first file has just tidied.
  AtomicFile jsonFile(jsonPath, DefaultFileSystem(), AtomicFile::Tidying::AlreadyDone);
  pngFile.Create();
  pngFile.Write(png.data(), png.size());
  pngFile.Finish();
  jsonFile.Create();
  jsonFile.Write(reinterpret_cast<const std::uint8_t*>(json.data()), json.size());
  jsonFile.Finish();
  AtomicFile* const files[] = {&pngFile, &jsonFile};
  AtomicFile::ReplaceTogether(files);
}

}  // namespace

std::string SpriteSheetJsonPath(const std::string& pngPath) {
  return std::filesystem::path(pngPath).replace_extension(".json").string();
}

std::string SpriteSheetFrameName(const std::string& pngPath, int index) {
  const std::string number = ExportFileName(index, ExportFormat::Png);
  return std::filesystem::path(FileNameOf(pngPath)).stem().string() + "_" + number.substr(0, number.find('.'));
}

int SpriteSheetFrameDuration(int fps) {
  if (fps < 1 || fps > kHighestSheetFps) {
    throw Error("the frame rate must be 1 to " + std::to_string(kHighestSheetFps) + " frames a second, not " +
                std::to_string(fps));
  }
  return (2000 + fps) / (2 * fps);  // 1000 / fps rounded, halves up
}

std::vector<int> WriteSpriteSheet(const ImageLibrary& doc, ImageRange range, const std::string& pngPath,
                                  const SpriteSheetOptions& options) {
  CheckRange(doc, range);
  const int columns = options.Columns;
  if (columns < 0) throw Error(pngPath + ": the column count " + std::to_string(columns) + " is below 0");
  if (options.FramesPerSecond < 1 || options.FramesPerSecond > kHighestSheetFps) {
    throw Error(pngPath + ": the frame rate " + std::to_string(options.FramesPerSecond) + " is outside 1 to " +
                std::to_string(kHighestSheetFps) + " frames a second");
  }
  const std::string jsonPath = SpriteSheetJsonPath(pngPath);
  if (jsonPath == pngPath) throw Error(pngPath + ": the sheet picture cannot have the name its JSON file takes");
  const SpriteSheetLayout layout = LayOutSpriteSheet(doc, range, columns);
  if (layout.Placed.empty()) {
    const std::string run = range.Count() == 0 ? std::string("there are no images")
                                               : "no image of " + std::to_string(range.First) + "-" +
                                                     std::to_string(range.Last) + " has pixels";
    throw Error(pngPath + ": " + run + "; a sheet needs at least one image with pixels");
  }
  CheckSheetSize(layout, pngPath);
  std::vector<std::uint8_t> png;
  try {
    const std::vector<std::uint8_t> pixels = SheetPixels(doc, layout);
    png = EncodePng8(static_cast<int>(layout.Width()), static_cast<int>(layout.Height()), pixels.data(),
                     static_cast<int>(layout.Width()), doc.Palette);
  } catch (const std::bad_alloc&) {
    png.clear();
  }
  if (png.empty()) {
    throw Error(pngPath + ": not enough memory for a sheet of " + SizeText(layout.Width(), layout.Height()) +
                " pixels");
  }
  WriteBoth(pngPath, png, jsonPath, SheetJson(doc, layout, pngPath, options));
  return layout.LeftOut;
}

}  // namespace zil
