#include "core/edits/replace_images.h"

#include <string>
#include <utility>

#include "core/support/error.h"

namespace zil {
namespace {

void CheckRunWithinLibrary(const ImageLibrary& doc, int first, std::size_t pictures) {
  const std::string holds = " (the library holds " + std::to_string(doc.Count()) + " images)";
  if (first < 0 || first >= doc.Count()) throw Error("image " + std::to_string(first) + ": no such image" + holds);
  const std::int64_t last = std::int64_t{first} + static_cast<std::int64_t>(pictures) - 1;
  if (last >= doc.Count()) throw Error("image " + std::to_string(last) + ": past the last image" + holds);
}

}  // namespace

ImageReplacement ReplacedImages(const ImageLibrary& doc, int first, std::span<const std::string> paths,
                                const PictureImporter& import) {
  if (paths.empty()) throw Error("no picture to replace images with");
  CheckRunWithinLibrary(doc, first, paths.size());

  ImageReplacement result;
  result.Palette = doc.Palette;
  result.Changed.reserve(paths.size());
  int position = first;
  for (const std::string& path : paths) {
    // Each picture is imported on its own into a scratch library holding the palette so
    // far, so the colours of one picture are there for the true-colour pictures after it.
    ImageLibrary scratch;
    scratch.Palette = result.Palette;
    import(scratch, path);
    if (scratch.Count() != 1) throw Error(path + ": a sprite sheet cannot replace one image");

    ImageEntry entry = scratch.At(0);
    const ImageEntry& replaced = doc.At(position);
    entry.PX = replaced.PX;
    entry.PY = replaced.PY;
    result.Changed.push_back({position, std::move(entry)});
    result.Palette = scratch.Palette;
    ++position;
  }
  return result;
}

}  // namespace zil
