// The application's description leaves the window titles alone: the toolkit adds a
// display name to every window's title, so none is set, and the windows' captions
// ("New-0", "Confirm") are their whole titles.
#include "ui/app/editor_application.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace zil::ui::test {
namespace {

TEST(EditorApplication, NamesNoDisplayNameThatWouldJoinEveryWindowTitle) {
  EditorApplication::DescribeApplication();
  EXPECT_EQ(QCoreApplication::applicationName(), "ziledit");
  // Without a display name of its own the toolkit reports the application's name.
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
}

}  // namespace
}  // namespace zil::ui::test
