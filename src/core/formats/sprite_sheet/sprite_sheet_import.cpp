#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "core/document/pixel_builder.h"
#include "core/file_access/file_path.h"
#include "core/file_access/regular_file.h"
#include "core/file_access/text_file.h"
#include "core/formats/bitmap/graphic_errors.h"
#include "core/formats/library/library_file.h"
#include "core/formats/sprite_sheet/sprite_sheet.h"

namespace zil {

namespace {

std::string TooLargeReason() {
  return "the library would be larger than a library file can hold (its images must start within the first 2 GiB)";
}

// The JSON text of a sheet, refused before it is read when it is larger than any sheet's.
std::string ReadSheetText(const std::string& path) {
  try {
    return ReadTextFile(path, kLargestSheetJson, "a sprite sheet's JSON text");
  } catch (const MissingFileError&) {
    throw;
  } catch (const Error& error) {
    throw ImportError(error.what());
  }
}

// The sheet picture, beside the JSON file unless it names a folder of its own. Every
// failure names the JSON file first: that is the file the user chose.
ImportedPicture ReadSheetPicture(const std::string& jsonPath, const std::string& imageName, const PaletteBytes& palette,
                                 int transparentIndex) {
  const std::string folder = jsonPath.find('/') == std::string::npos ? std::string() : FolderOf(jsonPath);
  const std::string imagePath = JoinPath(folder, imageName);
  try {
    return ReadPictureFile(imagePath, palette, transparentIndex);
  } catch (const GraphicError& error) {
    // The bitmap reader's fixed messages do not name the file.
    throw ImportError(jsonPath + ": its picture " + imagePath + ": " + error.what());
  } catch (const Error& error) {
    throw ImportError(jsonPath + ": its picture: " + error.what());
  }
}

// Measured against the picture's own width: the padding that rounds its rows up is no
// part of it.
bool Inside(const SpriteSheetFrame& frame, const ImportedPicture& picture) {
  const std::int64_t wide = frame.Rotated ? frame.Height : frame.Width;
  const std::int64_t tall = frame.Rotated ? frame.Width : frame.Height;
  return frame.X + wide <= picture.PictureWidth && frame.Y + tall <= picture.Entry.Height;
}

// The frames of `sheet` that lie in picture `picture` must lie inside it.
void CheckRegions(const SpriteSheetDescription& sheet, int picture, const ImportedPicture& read,
                  const std::string& jsonPath) {
  for (std::size_t i = 0; i < sheet.Frames.size(); ++i) {
    const SpriteSheetFrame& frame = sheet.Frames[i];
    if (frame.Picture != picture || Inside(frame, read)) continue;
    throw ImportError(jsonPath + ": frame " + std::to_string(i) +
                      (frame.Name.empty() ? "" : " (\"" + frame.Name + "\")") + ": lies outside the sheet image " +
                      (sheet.ImageNames.size() > 1 ? sheet.ImageNames[static_cast<std::size_t>(picture)] + " " : "") +
                      "(" + std::to_string(read.PictureWidth) + " x " + std::to_string(read.Entry.Height) + ")");
  }
}

// Every image a library file holds must start within its first 2 GiB; a sheet that would
// go past that is refused before its picture is read, so it never takes the memory.
void CheckRoom(const SpriteSheetDescription& sheet, std::uint64_t start, const std::string& jsonPath) {
  for (std::size_t i = 0; i < sheet.Frames.size(); ++i) {
    const SpriteSheetFrame& frame = sheet.Frames[i];
    if (start > kLastImageStart) {
      throw ImportError(jsonPath + ": frame " + std::to_string(i) +
                        " and the frames after it do not fit: " + TooLargeReason());
    }
    start += StoredImageBytes(static_cast<int>(frame.Width), static_cast<int>(frame.Height));
  }
}

// The image of one frame: its region of the picture, turned upright, rows bottom-up and
// padded with 0 to the entry's row length.
ImageEntry CutFrame(const SpriteSheetFrame& frame, const ImageEntry& picture) {
  const auto pictureStride = static_cast<std::size_t>(RowStride(picture.Width));
  const auto pictureHeight = static_cast<std::size_t>(picture.Height);
  const auto width = static_cast<std::size_t>(frame.Width);
  const auto height = static_cast<std::size_t>(frame.Height);
  const auto x0 = static_cast<std::size_t>(frame.X);
  const auto y0 = static_cast<std::size_t>(frame.Y);
  const auto stride = static_cast<std::size_t>(RowStride(frame.Width));
  // Upright pixel (x, y) of the picture.
  const auto at = [&](std::size_t x, std::size_t y) {
    return picture.Pixels[(pictureHeight - 1 - y) * pictureStride + x];
  };
  PixelBuilder pixels(stride * height, 0);
  for (std::size_t r = 0; r < height; ++r) {
    std::uint8_t* row = pixels.data() + r * stride;
    if (frame.Rotated) {
      // Turned clockwise, upright pixel (x, y) lies at (x0 + height - 1 - y, y0 + x): entry
      // row r (upright row height - 1 - r) is the picture's column x0 + r, read downwards.
      for (std::size_t x = 0; x < width; ++x) row[x] = at(x0 + r, y0 + x);
    } else {
      const std::uint8_t* source =
          picture.Pixels.data() + (pictureHeight - 1 - (y0 + height - 1 - r)) * pictureStride + x0;
      std::memcpy(row, source, width);
    }
  }
  ImageEntry entry;
  entry.Width = static_cast<std::int16_t>(stride);
  entry.Height = static_cast<std::int16_t>(height);
  entry.PX = frame.PX;
  entry.PY = frame.PY;
  entry.Pixels = std::move(pixels).Freeze();
  return entry;
}

}  // namespace

void ImportSpriteSheet(ImageLibrary& doc, const std::string& jsonPath, int transparentIndex,
                       std::optional<std::uint64_t> fileEnd) {
  const SpriteSheetDescription sheet = ParseSpriteSheet(ReadSheetText(jsonPath), jsonPath);
  CheckRoom(sheet, fileEnd ? *fileEnd : LibraryFileEnd(doc), jsonPath);
  // Each picture is read with the colours the pictures before it left, as importing them
  // one after another would; the document takes them only when every frame is cut.
  PaletteBytes palette = doc.Palette;
  std::vector<ImageEntry> images;
  try {
    images.reserve(sheet.Frames.size());
    for (std::size_t p = 0; p < sheet.ImageNames.size(); ++p) {
      const int picture = static_cast<int>(p);
      const ImportedPicture read = ReadSheetPicture(jsonPath, sheet.ImageNames[p], palette, transparentIndex);
      CheckRegions(sheet, picture, read, jsonPath);
      for (const SpriteSheetFrame& frame : sheet.Frames) {
        if (frame.Picture == picture) images.push_back(CutFrame(frame, read.Entry));
      }
      std::copy_n(read.Colours.begin(), static_cast<std::size_t>(read.ColourCount) * 4, palette.begin());
    }
    // Only now, with every image cut, does the document change (all images or none).
    doc.InsertRange(doc.Count(), std::move(images));
  } catch (const std::bad_alloc&) {
    throw ImportError(jsonPath + ": not enough memory for the images of its " + std::to_string(sheet.Frames.size()) +
                      " frames");
  }
  doc.Palette = palette;
}

bool LooksLikeSpriteSheet(const std::string& path) {
  // The first bytes tell: a sheet's "{" comes after at most a byte order mark and some
  // white space, and a picture's signature comes first. The rest is read by the import.
  constexpr std::size_t kLookedAt = 4096;
  const RegularFile file(path);
  if (!file.IsOpen()) return false;
  std::uint8_t start[kLookedAt];
  std::size_t filled = 0;
  while (filled < kLookedAt) {
    const long got = file.ReadSome(start + filled, kLookedAt - filled);
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
  }
  return LooksLikeSpriteSheet(std::span<const std::uint8_t>(start, filled));
}

bool ImportPictureOrSheet(ImageLibrary& doc, const std::string& path, int transparentIndex,
                          std::optional<std::uint64_t> fileEnd) {
  if (LooksLikeSpriteSheet(path)) {
    ImportSpriteSheet(doc, path, transparentIndex, fileEnd);
    return true;
  }
  if ((fileEnd ? *fileEnd : LibraryFileEnd(doc)) > kLastImageStart) throw ImportError(path + ": " + TooLargeReason());
  ImportBitmapFile(doc, path, transparentIndex);
  return false;
}

}  // namespace zil
