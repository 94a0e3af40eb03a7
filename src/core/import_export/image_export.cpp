#include "core/import_export/image_export.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/file_access/file_path.h"
#include "core/formats/bitmap/bitmap_writer.h"
#include "core/formats/png/png_file.h"
#include "core/support/error.h"

namespace zil {

namespace fs = std::filesystem;

namespace {

// Whether the image has no pixels to show (and so has no PNG file).
bool WithoutPixels(const ImageEntry& entry) { return entry.Width <= 0 || entry.Height <= 0; }

// The bytes of one exported file. An image without pixels is a bitmap of 0 x 0 pixels;
// callers leave it out of PNG exports.
std::vector<std::uint8_t> ExportBytes(int index, const ImageEntry& entry, const PaletteBytes& palette,
                                      ExportFormat format) {
  const int width = entry.Width > 0 ? entry.Width : 0;
  const int height = entry.Width > 0 && entry.Height > 0 ? entry.Height : 0;
  const std::string image = "cannot export image " + std::to_string(index);
  if (entry.Pixels.size() < static_cast<std::size_t>(RowStride(width)) * static_cast<std::size_t>(height))
    throw Error(image + ": its pixels are missing");
  std::vector<std::uint8_t> bytes;
  if (format == ExportFormat::Bmp) {
    bytes = EncodeBitmap8(width, height, entry.Pixels.data(), RowStride(width), palette);
    if (bytes.empty()) throw Error(image + ": the picture cannot be stored as an 8-bit bitmap");
  } else {
    // The grAb chunk holds the origin's place in the picture, the offsets' opposite.
    const PngGrab grab{-std::int32_t{entry.PX}, -std::int32_t{entry.PY}};
    bytes = EncodePng8(width, height, entry.Pixels.data(), RowStride(width), palette, grab);
    if (bytes.empty()) throw Error(image + ": the picture cannot be stored as a PNG file");
  }
  return bytes;
}

}  // namespace

std::string ExportFileName(int index, ExportFormat format) {
  char name[32];
  std::snprintf(name, sizeof name, format == ExportFormat::Png ? "%06d.png" : "%06d.bmp", index);
  return name;
}

ExportFolder::ExportFolder(std::string folder) : folder_(std::move(folder)) {
  std::error_code error;
  if (!fs::exists(folder_, error)) {
    if (!fs::create_directories(folder_, error))
      throw Error("cannot create folder " + folder_ + ": " + error.message());
    createdFolder_ = true;
  } else if (!fs::is_directory(folder_, error)) {
    throw Error(folder_ + " is not a folder");
  }
}

ExportFolder::~ExportFolder() {
  if (!committed_) Discard();
}

void ExportFolder::WriteImage(int index, const ImageEntry& entry, const PaletteBytes& palette, ExportFormat format) {
  if (format == ExportFormat::Png && WithoutPixels(entry)) {
    leftOut_.push_back(index);
    return;
  }
  const std::vector<std::uint8_t> bytes = ExportBytes(index, entry, palette, format);
  try {
    // Only the first file tidies the folder: each tidying lists it whole.
    const auto tidying = files_.empty() ? AtomicFile::Tidying::Folder : AtomicFile::Tidying::AlreadyDone;
    auto file =
        std::make_unique<AtomicFile>(JoinPath(folder_, ExportFileName(index, format)), DefaultFileSystem(), tidying);
    file->Create();
    file->Write(bytes.data(), bytes.size());
    file->Finish();
    files_.push_back(std::move(file));
  } catch (const FileWriteError& error) {
    throw Error("cannot export image " + std::to_string(index) + ": " + error.what());
  }
}

void ExportFolder::Commit() {
  std::vector<AtomicFile*> files;
  files.reserve(files_.size());
  for (const auto& file : files_) files.push_back(file.get());
  AtomicFile::ReplaceTogether(files);
  committed_ = true;
  files_.clear();
}

std::string LeftOutMessage(const std::vector<int>& indexes) {
  if (indexes.empty()) return {};
  std::string message = indexes.size() == 1 ? "Left out image " : "Left out images ";
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    if (i > 0) message += ", ";
    message += std::to_string(indexes[i]);
  }
  return message + ": an image without pixels has no PNG file.";
}

void ExportFolder::Discard() noexcept {
  files_.clear();  // each removes its temporary file
  std::error_code ignored;
  if (createdFolder_) fs::remove(folder_, ignored);  // only removes it while empty
}

}  // namespace zil
