#pragma once
// Writing library images out as bitmap or PNG files, one per image, named by index.
// Files are written into a staging folder first and moved into place together,
// so a failure part way leaves the target folder as it was.
#include <string>
#include <vector>

#include "core/image_library.h"

namespace zil {

enum class ExportFormat {
  Bmp,  // uncompressed 8-bit bitmaps with the library's palette
  Png,  // indexed PNG files (bit depth 8, the library's 256 colours, no transparency)
};

// "000012.bmp" (or "000012.png") for index 12.
std::string ExportFileName(int index, ExportFormat format = ExportFormat::Bmp);

class ExportFolder {
 public:
  // Creates `folder` when it does not exist. Throws std::runtime_error with a reason.
  explicit ExportFolder(std::string folder);
  ~ExportFolder();  // without Commit: removes everything written and a folder it created
  ExportFolder(const ExportFolder&) = delete;
  ExportFolder& operator=(const ExportFolder&) = delete;

  // Writes `entry` with `palette` in `format` as ExportFileName(index, format). Throws on
  // failure. An image without pixels becomes a bitmap of 0 x 0 pixels, or an empty PNG
  // file (a PNG cannot be 0 pixels wide); both import back as an image without pixels.
  void WriteImage(int index, const ImageEntry& entry, const PaletteBytes& palette,
                  ExportFormat format = ExportFormat::Bmp);
  // Moves every written file into the folder. Throws on failure.
  void Commit();

 private:
  void Discard() noexcept;

  std::string folder_;
  std::string staging_;
  bool createdFolder_ = false;
  bool committed_ = false;
  std::vector<std::string> names_;
};

}  // namespace zil
