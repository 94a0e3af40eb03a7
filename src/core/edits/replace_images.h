#pragma once
// Replacing a run of images with pictures read from files: each picture takes over one
// image's pixels and size, the image keeps its offsets (it stays anchored where it was
// drawn), and the palette changes as importing the pictures one by one would change it.
//
// ReplacedImages computes the new entries and palette without changing the library, so a
// picture that cannot be read changes nothing; ExchangeEntries then puts them in.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/document/image_library.h"
#include "core/edits/range_trim.h"

namespace zil {

struct ImageReplacement {
  std::vector<PlacedEntry> Changed;  // the new entries, one per picture, in order
  PaletteBytes Palette{};            // the palette the imports leave
};

// Imports the file at `path` into `scratch` (which starts empty, with the palette so far)
// as the library's import would, or throws Error naming the file.
using PictureImporter = std::function<void(ImageLibrary& scratch, const std::string& path)>;

// The entries that replace images `first`, `first` + 1, ... with the pictures of `paths`,
// each imported by `import`, and the palette they leave. Each new entry keeps the offsets
// of the image it replaces, whatever offsets the file brings. Throws Error naming the
// image when the run does not lie within the library, naming the file when it brings
// other than exactly one image ("a sprite sheet cannot replace one image"), or what
// `import` throws; the library is never changed.
ImageReplacement ReplacedImages(const ImageLibrary& doc, int first, std::span<const std::string> paths,
                                const PictureImporter& import);

}  // namespace zil
