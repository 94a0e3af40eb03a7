#pragma once
// Writing library images out as bitmap files, one per image, named by index.
// Files are written into a staging folder first and moved into place together,
// so a failure part way leaves the target folder as it was.
#include <string>
#include <vector>

#include "core/image_library.h"

namespace zil {

// "000012.bmp" for index 12.
std::string ExportFileName(int index);

class ExportFolder {
 public:
  // Creates `folder` when it does not exist. Throws std::runtime_error with a reason.
  explicit ExportFolder(std::string folder);
  ~ExportFolder();  // without Commit: removes everything written and a folder it created
  ExportFolder(const ExportFolder&) = delete;
  ExportFolder& operator=(const ExportFolder&) = delete;

  // Writes `entry` as an uncompressed 8-bit bitmap with `palette`. Throws on failure.
  void WriteImage(int index, const ImageEntry& entry, const PaletteBytes& palette);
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
