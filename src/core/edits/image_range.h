#pragma once
// A run of images of a library, first and last inclusive, as the range commands take it.
#include "core/document/image_library.h"

namespace zil {

struct ImageRange {
  int First = 0;
  int Last = -1;  // First - 1 for an empty run

  int Count() const { return Last - First + 1; }
  // Every image of `doc` (empty for a library without images).
  static ImageRange All(const ImageLibrary& doc) { return {0, doc.Count() - 1}; }
};

// Throws Error unless `range` is empty or lies within the images of `doc`: a command that
// was given a run the library does not have changes nothing.
void CheckRange(const ImageLibrary& doc, ImageRange range);

}  // namespace zil
