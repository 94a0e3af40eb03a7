#pragma once
// GoogleTest expectations on whole libraries, shared by the suites that compare a
// library with the one it should equal after a round trip.
#include <gtest/gtest.h>

#include <string>

#include "core/document/image_library.h"

namespace zil::test_support {

// The same images in the same order: sizes, offsets and pixels.
inline void ExpectSameImages(const ImageLibrary& a, const ImageLibrary& b) {
  ASSERT_EQ(a.Count(), b.Count());
  for (int i = 0; i < a.Count(); ++i) {
    SCOPED_TRACE("image " + std::to_string(i));
    EXPECT_EQ(a.At(i).Width, b.At(i).Width);
    EXPECT_EQ(a.At(i).Height, b.At(i).Height);
    EXPECT_EQ(a.At(i).PX, b.At(i).PX);
    EXPECT_EQ(a.At(i).PY, b.At(i).PY);
    EXPECT_TRUE(a.At(i).Pixels == b.At(i).Pixels);
  }
}

// The same palette and the same images in the same order.
inline void ExpectSameLibrary(const ImageLibrary& a, const ImageLibrary& b) {
  EXPECT_EQ(a.Palette, b.Palette);
  ExpectSameImages(a, b);
}

}  // namespace zil::test_support
