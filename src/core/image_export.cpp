/*
 * Writes images into a hidden staging folder made by mkdtemp inside the target folder and records
 * each file name, then Commit renames those files into the target folder. Callers construct, call
 * WriteImage any number of times, then Commit; without Commit the destructor deletes the staging
 * folder and tries to remove a target folder this object created.
 */
#include "core/image_export.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/bitmap_writer.h"
#include "core/png_file.h"

namespace zil {

namespace fs = std::filesystem;

std::string ExportFileName(int index, ExportFormat format) {
  char name[32];
  // The index is padded to six digits, and the 32-byte buffer holds any int with its extension.
  std::snprintf(name, sizeof name, format == ExportFormat::Png ? "%06d.png" : "%06d.bmp", index);
  return name;
}

ExportFolder::ExportFolder(std::string folder) : folder_(std::move(folder)) {
  std::error_code error;
  if (!fs::exists(folder_, error)) {
    if (!fs::create_directories(folder_, error)) {
      throw std::runtime_error("cannot create folder " + folder_ + ": " + error.message());
    }
    createdFolder_ = true;
  } else if (!fs::is_directory(folder_, error)) {
    throw std::runtime_error(folder_ + " is not a folder");
  }
  // The staging folder lies inside the target folder, so each file is later moved from a subfolder
  // of it.
  std::string pattern = (fs::path(folder_) / ".export-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    // The reason is taken from errno before Discard, whose filesystem calls could change it.
    const std::string reason = std::error_code(errno, std::generic_category()).message();
    Discard();
    throw std::runtime_error("cannot write into folder " + folder_ + ": " + reason);
  }
  staging_ = pattern;
}

ExportFolder::~ExportFolder() {
  if (!committed_) Discard();
}

void ExportFolder::WriteImage(int index, const ImageEntry& entry, const PaletteBytes& palette, ExportFormat format) {
  const std::string name = ExportFileName(index, format);
  const std::string path = (fs::path(staging_) / name).string();
  std::string reason;
  // A width of 0 forces a height of 0, so an entry of width 0 and height 5 is written as 0 x 0 and
  // needs no pixels.
  const int width = entry.Width > 0 ? entry.Width : 0;
  const int height = entry.Width > 0 && entry.Height > 0 ? entry.Height : 0;
  // Refuses an entry whose pixels fall short of height rows of RowStride(width) bytes before any
  // writer reads past them.
  if (entry.Pixels.size() < static_cast<std::size_t>(RowStride(width)) * static_cast<std::size_t>(height)) {
    throw std::runtime_error("cannot export image " + std::to_string(index) + ": its pixels are missing");
  }
  bool written = false;
  if (format == ExportFormat::Bmp) {
    written = WriteBitmapFile8(path, width, height, entry.Pixels.data(), RowStride(width), palette, reason);
  } else if (height > 0) {
    written = WritePngFile8(path, width, height, entry.Pixels.data(), RowStride(width), palette, reason);
  } else {
    written = WriteFileBytes(path, {}, reason);
  }
  if (!written) throw std::runtime_error("cannot export image " + std::to_string(index) + ": " + reason);
  // A name is recorded only after its file is fully written, so Commit moves only complete files.
  names_.push_back(name);
}

void ExportFolder::Commit() {
  for (const std::string& name : names_) {
    std::error_code error;
    fs::rename(fs::path(staging_) / name, fs::path(folder_) / name, error);
    if (error) throw std::runtime_error("cannot move " + name + " into " + folder_ + ": " + error.message());
  }
  // Marked committed before the cleanup, so the destructor no longer discards; a staging folder
  // that cannot be removed is left behind without an error.
  committed_ = true;
  std::error_code ignored;
  fs::remove_all(staging_, ignored);
}

void ExportFolder::Discard() noexcept {
  std::error_code ignored;
  if (!staging_.empty()) fs::remove_all(staging_, ignored);
  if (createdFolder_) fs::remove(folder_, ignored);  // only removes it while empty
}

}  // namespace zil
