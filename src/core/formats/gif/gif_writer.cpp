#include "core/formats/gif/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>

namespace zil {

namespace {

// The application extension that makes an animation loop: loop count 0, forever.
constexpr char kLoopingApplication[] = "NETSCAPE2.0";
constexpr GifByteType kLoopForever[] = {1, 0, 0};

constexpr int kTransparentIndex = 0;

struct MapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColourMap = std::unique_ptr<ColorMapObject, MapDeleter>;

// giflib takes tables of 2, 4, ... 256 colours; the entries added to round up are black.
int TableSize(std::size_t colours) {
  int size = 2;
  while (static_cast<std::size_t>(size) < colours) size *= 2;
  return size;
}

ColourMap MakeMap(std::span<const GifColorType> colours) {
  const int size = TableSize(colours.size());
  std::vector<GifColorType> table(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
  std::copy(colours.begin(), colours.end(), table.begin());
  ColourMap map(GifMakeMapObject(size, table.data()));
  if (map == nullptr) throw std::bad_alloc();
  return map;
}

ColourMap PaletteMap(const PaletteBytes& palette) {
  std::vector<GifColorType> colours(256);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = {palette[i * 4 + 2], palette[i * 4 + 1], palette[i * 4]};  // stored blue, green, red
  }
  return MakeMap(colours);
}

ColourMap RgbMap(std::span<const std::uint32_t> rgb) {
  std::vector<GifColorType> colours(rgb.size());
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    colours[i] = {static_cast<GifByteType>(rgb[i] >> 16), static_cast<GifByteType>(rgb[i] >> 8),
                  static_cast<GifByteType>(rgb[i])};
  }
  return MakeMap(colours);
}

// giflib's output: the file grows in memory. Running out of memory is a failed write to
// giflib, which then reports it.
int AppendBytes(GifFileType* gif, const GifByteType* data, int size) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  try {
    bytes->insert(bytes->end(), data, data + size);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return size;
}

std::string GifReason(int code) {
  const char* text = GifErrorString(code);
  return text != nullptr ? text : "giflib error " + std::to_string(code);
}

const std::string& CheckedCanvas(const std::string& path, int width, int height) {
  const auto fits = [](int side) { return side >= 1 && side <= kGifLargestSide; };
  if (!fits(width) || !fits(height)) {
    throw Error("cannot write " + path + ": the animation would be " + std::to_string(width) + " x " +
                std::to_string(height) + " pixels; a GIF is 1 to " + std::to_string(kGifLargestSide) +
                " pixels a side");
  }
  return path;
}

}  // namespace

int GifFrameDelay(int fps) {
  if (fps < 1 || fps > kGifHighestFps) {
    throw Error("the frame rate must be 1 to " + std::to_string(kGifHighestFps) + " frames a second, not " +
                std::to_string(fps));
  }
  return (200 + fps) / (2 * fps);  // 100 / fps rounded, halves up
}

int PlayableGifFps(int fps) { return std::clamp(fps, 1, kGifHighestFps); }

AnimatedGifWriter::AnimatedGifWriter(const std::string& path, int width, int height, const PaletteBytes& palette,
                                     int delay)
    : file_(CheckedCanvas(path, width, height)),
      width_(width),
      height_(height),
      delay_(delay),
      row_(static_cast<std::size_t>(width)),
      trueColours_(palette) {
  int code = 0;
  gif_.reset(EGifOpen(&bytes_, AppendBytes, &code));
  if (gif_ == nullptr) Fail(code);
  EGifSetGifVersion(gif_.get(), true);  // the extensions below are GIF89a's
  Check(EGifPutScreenDesc(gif_.get(), width, height, 8, kTransparentIndex, PaletteMap(palette).get()));
  PutLooping();
}

void AnimatedGifWriter::GifCloser::operator()(GifFileType* gif) const noexcept {
  int ignored = 0;
  EGifCloseFile(gif, &ignored);  // frees giflib's state whatever it says
}

void AnimatedGifWriter::Fail(int code) const {
  throw GifError("cannot write " + file_.Path() + ": " + GifReason(code));
}

void AnimatedGifWriter::Check(int result) {
  if (result != GIF_ERROR) return;
  const int code = gif_->Error;
  gif_.reset();  // giflib's state is of no further use after an error
  Fail(code);
}

void AnimatedGifWriter::PutLooping() {
  Check(EGifPutExtensionLeader(gif_.get(), APPLICATION_EXT_FUNC_CODE));
  Check(EGifPutExtensionBlock(gif_.get(), sizeof kLoopingApplication - 1, kLoopingApplication));
  Check(EGifPutExtensionBlock(gif_.get(), sizeof kLoopForever, kLoopForever));
  Check(EGifPutExtensionTrailer(gif_.get()));
}

void AnimatedGifWriter::PutFrameControl() {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_BACKGROUND;
  control.UserInputFlag = false;
  control.DelayTime = delay_;
  control.TransparentColor = kTransparentIndex;
  GifByteType extension[4];
  const std::size_t size = EGifGCBToExtension(&control, extension);
  Check(EGifPutExtension(gif_.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(size), extension));
}

// giflib keeps its own copy of the last frame's colour table and frees it when the next
// frame brings a table or the file closes, but drops it without freeing it when the next
// frame has none: freeing it first keeps that from leaking.
void AnimatedGifWriter::ForgetLocalColours() {
  GifFreeMapObject(gif_->Image.ColorMap);
  gif_->Image.ColorMap = nullptr;
}

void AnimatedGifWriter::AddFrame(const RowPainter& paint, std::span<const std::uint32_t> localColours) {
  if (gif_ == nullptr) throw std::logic_error("the animation is finished or failed");
  if (localColours.size() > 256) throw std::invalid_argument("a GIF colour table holds at most 256 colours");
  try {
    PutFrameControl();
    ColourMap local = localColours.empty() ? nullptr : RgbMap(localColours);
    ForgetLocalColours();
    Check(EGifPutImageDesc(gif_.get(), 0, 0, width_, height_, false, local.get()));
    for (int y = 0; y < height_; ++y) {
      paint(y, row_.data());
      Check(EGifPutLine(gif_.get(), row_.data(), width_));
    }
  } catch (...) {
    gif_.reset();  // a frame cut short would spoil the file: it takes no more frames
    throw;
  }
  ++frames_;
}

void AnimatedGifWriter::AddFrame(const std::uint8_t* indices, std::span<const std::uint32_t> localColours) {
  const auto width = static_cast<std::size_t>(width_);
  AddFrame([&](int y, std::uint8_t* row) { std::copy_n(indices + static_cast<std::size_t>(y) * width, width, row); },
           localColours);
}

void AnimatedGifWriter::AddTrueColourFrame(const std::uint32_t* pixels) {
  const auto width = static_cast<std::size_t>(width_);
  trueColours_.Prepare(pixels, width * static_cast<std::size_t>(height_));
  const auto paint = [&](int y, std::uint8_t* row) {
    trueColours_.IndexRow(pixels + static_cast<std::size_t>(y) * width, width_, row);
  };
  AddFrame(paint, trueColours_.LocalColours());
}

void AnimatedGifWriter::Finish() {
  if (gif_ == nullptr) throw std::logic_error("the animation is finished or failed");
  int code = 0;
  const int result = EGifCloseFile(gif_.release(), &code);  // writes the trailer and frees giflib's state
  if (result == GIF_ERROR) Fail(code);
  file_.Create();
  file_.Write(bytes_.data(), bytes_.size());
  file_.Finish();
  AtomicFile* files[] = {&file_};
  AtomicFile::ReplaceTogether(files);
}

}  // namespace zil
