/*
 * Checks an image run before a range command uses it, throwing Error that shows the run as
 * First-Last.
 */
#include "core/edits/image_range.h"

#include <string>

#include "core/support/error.h"

namespace zil {

void CheckRange(const ImageLibrary& doc, ImageRange range) {
  const std::string run = std::to_string(range.First) + "-" + std::to_string(range.Last);
  if (range.First < 0 || range.Count() < 0) throw Error("range " + run + " is not a run of images");
  // An empty run (Count 0) with First 0 or more passes, even one past the last image.
  if (range.Count() > 0 && range.Last >= doc.Count()) {
    if (doc.Count() == 0) throw Error("range " + run + " names images of a library without images");
    throw Error("range " + run + " goes beyond the last image (" + std::to_string(doc.Count() - 1) + ")");
  }
}

}  // namespace zil
