// The preview when memory runs short: an image whose picture cannot be had is said once
// and left out, the other images still drawn, until another image or zoom tries again.
#include <gtest/gtest.h>

#include "ui/app/error_guard.h"
#include "ui/preview/preview_driver.h"
#include "ui/preview/preview_widget.h"
#include "ui/support/allocation_failure.h"
#include "ui/support/window_test_support.h"
#include "ui/widgets/spin_field.h"

namespace zil::ui::test {
namespace {

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00;

PaletteBytes WithColourAt(int index, std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
  PaletteBytes palette{};
  palette[index * 4] = blue;
  palette[index * 4 + 1] = green;
  palette[index * 4 + 2] = red;
  return palette;
}

class PreviewShortOfMemory : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    large = OpenNew();  // slot 0, on top
    small = OpenNew();  // slot 1, under it
    // Two red pictures of 2 MiB each, covering the whole preview at every zoom.
    large->document().replacePalette(WithColourAt(1, 0, 0, 255));
    for (int i = 0; i < 2; ++i) large->document().appendEntries(Entries(SolidEntry(2048, 1024, 1, -72, -96)));
    // A green 4 x 2 picture with its top-left at (2, 6) before zooming.
    small->document().replacePalette(WithColourAt(2, 0, 255, 0));
    small->document().appendEntries(Entries(SolidEntry(4, 2, 2, -70, -90)));
    large->selectIndex(0);
    small->selectIndex(0);
    main->show();
    ASSERT_TRUE(preview()->canDraw());
  }

  PreviewWidget* preview() { return Find<PreviewWidget>(main.get(), "DXDraw"); }
  std::uint32_t Pixel(int x, int y) { return preview()->surface().pixel(x, y); }
  void SetZoom(int zoom) { Find<SpinField>(main.get(), "SpinZoom")->SetValue(zoom); }

  // Frames as the frame timer draws them: what one raises ends in the error box.
  void DrawFrames(int count) {
    for (int i = 0; i < count; ++i) RunGuarded([this] { main->preview().drawFrame(); });
  }

  LibraryWindow* large = nullptr;
  LibraryWindow* small = nullptr;
};

TEST_F(PreviewShortOfMemory, AnImageThatCannotBeHadIsSaidOnceAndLeftOutUntilImageOrZoomChanges) {
  {
    // Short of memory for those pictures, not for the preview's back buffer at zoom 3 (1.3 MB).
    FailingAllocations shortOfMemory(std::size_t{3} << 19);
    DrawFrames(5);
    // Said in the editor's words, not the bitmap's ("DIB cannot be made").
    EXPECT_EQ(dialogs.Errors, QStringList{"Not enough memory to show image 0."})
        << dialogs.Errors.join(" | ").toStdString();
    EXPECT_EQ(Pixel(2, 6), kGreen);  // the other window's image is drawn
    EXPECT_EQ(Pixel(60, 60), PixelSurface::colorMatch(qRgb(0, 0, 255)));

    // Another image tries again, and so does another zoom.
    large->selectIndex(1);
    DrawFrames(5);
    SetZoom(2);
    ASSERT_TRUE(preview()->canDraw());
    DrawFrames(5);
    EXPECT_EQ(dialogs.Errors, (QStringList{"Not enough memory to show image 0.", "Not enough memory to show image 1.",
                                           "Not enough memory to show image 1."}))
        << dialogs.Errors.join(" | ").toStdString();
    EXPECT_EQ(Pixel(4, 12), kGreen);
  }
  // With the memory back, the image left out stays out until its zoom changes.
  dialogs.Errors.clear();
  main->preview().requestFrame();
  DrawFrames(2);
  EXPECT_EQ(Pixel(4, 12), kGreen);
  SetZoom(1);
  DrawFrames(2);
  EXPECT_EQ(Pixel(2, 6), kRed);
  EXPECT_TRUE(dialogs.Errors.isEmpty());
}

}  // namespace
}  // namespace zil::ui::test
