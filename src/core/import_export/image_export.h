#pragma once
// Writing library images out as bitmap or PNG files, one per image, named by index.
// Every file is written completely beside its target first (see AtomicFile) and all are
// put in place together, so a failure part way leaves the target folder as it was.
#include <memory>
#include <string>
#include <vector>

#include "core/document/image_library.h"
#include "core/file_access/atomic_file.h"

namespace zil {

enum class ExportFormat {
  Bmp,  // uncompressed 8-bit bitmaps with the library's palette
  Png,  // indexed PNG files (bit depth 8, the library's 256 colours, index 0 transparent
        // in a tRNS chunk), the offsets in a grAb chunk (x = -PX, y = -PY)
};

// "000012.bmp" (or "000012.png") for index 12.
std::string ExportFileName(int index, ExportFormat format = ExportFormat::Bmp);

class ExportFolder {
 public:
  // Creates `folder` when it does not exist. Every failure of this class throws
  // zil::Error with a message naming what failed.
  explicit ExportFolder(std::string folder);
  ~ExportFolder();  // without Commit: removes everything written and a folder it created
  ExportFolder(const ExportFolder&) = delete;
  ExportFolder& operator=(const ExportFolder&) = delete;

  // Writes `entry` with `palette` in `format` as ExportFileName(index, format), beside
  // its place. An image without pixels becomes a bitmap of 0 x 0 pixels, which imports
  // back as an image without pixels; a PNG cannot be 0 pixels wide, so in PNG format such
  // an image is left out and its index joins LeftOut().
  void WriteImage(int index, const ImageEntry& entry, const PaletteBytes& palette,
                  ExportFormat format = ExportFormat::Bmp);
  // The indexes WriteImage left out, in the order it was given them.
  const std::vector<int>& LeftOut() const { return leftOut_; }
  // Puts every written file in place, all or (on failure) none.
  void Commit();

 private:
  void Discard() noexcept;

  std::string folder_;
  bool createdFolder_ = false;
  bool committed_ = false;
  std::vector<std::unique_ptr<AtomicFile>> files_;
  std::vector<int> leftOut_;
};

// One sentence for the user naming the images an export left out, such as
// "Left out images 3, 7: an image without pixels has no PNG file."; empty when none.
std::string LeftOutMessage(const std::vector<int>& indexes);

}  // namespace zil
