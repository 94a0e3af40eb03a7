#pragma once
// A written GIF read back whole through giflib, with the questions the tests ask of it.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zil::test_support {

class ReadGif {
 public:
  explicit ReadGif(const std::string& path) {
    int error = 0;
    gif_ = DGifOpenFileName(path.c_str(), &error);
    if (gif_ != nullptr && DGifSlurp(gif_) != GIF_OK) error = gif_->Error;
    ok_ = gif_ != nullptr && error == 0;
  }
  ~ReadGif() {
    int ignored = 0;
    if (gif_ != nullptr) DGifCloseFile(gif_, &ignored);
  }
  ReadGif(const ReadGif&) = delete;
  ReadGif& operator=(const ReadGif&) = delete;

  bool Ok() const { return ok_; }
  const GifFileType& File() const { return *gif_; }
  int FrameCount() const { return gif_->ImageCount; }
  const SavedImage& Frame(int i) const { return gif_->SavedImages[i]; }

  GraphicsControlBlock Control(int frame) const {
    GraphicsControlBlock control{};
    EXPECT_EQ(DGifSavedExtensionToGCB(gif_, frame, &control), GIF_OK) << "frame " << frame;
    return control;
  }

  // Whether the application extension "NETSCAPE2.0" with loop count 0 comes before the
  // first frame.
  bool LoopsForever() const {
    const SavedImage& first = Frame(0);
    for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
      const ExtensionBlock& name = first.ExtensionBlocks[i];
      const ExtensionBlock& data = first.ExtensionBlocks[i + 1];
      if (name.Function == APPLICATION_EXT_FUNC_CODE && name.ByteCount == 11 &&
          std::memcmp(name.Bytes, "NETSCAPE2.0", 11) == 0) {
        return data.ByteCount == 3 && data.Bytes[0] == 1 && data.Bytes[1] == 0 && data.Bytes[2] == 0;
      }
    }
    return false;
  }

  // The indices of a frame, top row first.
  std::vector<std::uint8_t> Indices(int frame) const {
    const SavedImage& image = Frame(frame);
    const std::size_t count = static_cast<std::size_t>(image.ImageDesc.Width) * image.ImageDesc.Height;
    return std::vector<std::uint8_t>(image.RasterBits, image.RasterBits + count);
  }

  // The colour (0x00RRGGBB) index `index` stands for in `frame`.
  std::uint32_t Colour(int frame, int index) const {
    const ColorMapObject* map = Frame(frame).ImageDesc.ColorMap;
    if (map == nullptr) map = gif_->SColorMap;
    if (map == nullptr || index >= map->ColorCount) return 0xFFFFFFFFu;
    const GifColorType& c = map->Colors[index];
    return (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
  }

 private:
  GifFileType* gif_ = nullptr;
  bool ok_ = false;
};

}  // namespace zil::test_support
