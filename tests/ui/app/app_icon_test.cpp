/*
 * Checks that the built-in application icon exists and gives a square pixmap at each listed
 * drawing size.
 */
#include "ui/app/app_icon.h"

#include <gtest/gtest.h>

namespace zil::ui {
namespace {

TEST(ApplicationIcon, IsBuiltInAtEverySizeItIsDrawnAt) {
  const QIcon icon = ApplicationIcon();
  ASSERT_FALSE(icon.isNull());
  for (const int size : {16, 32, 48, 128, 256}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(icon.pixmap(size).size(), QSize(size, size));
  }
}

}  // namespace
}  // namespace zil::ui
