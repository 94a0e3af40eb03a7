#pragma once
// Writing an animated GIF frame by frame. Each frame is compressed as it comes, so the
// writer holds the compressed file and one row, never the frames' pixels. The file is
// written (through AtomicFile: completely or not at all) only by Finish; a writer
// dropped without it writes nothing.
//
// Every frame covers the whole canvas and shows for the same delay; index 0 is
// transparent and each frame is cleared to the background before the next, so nothing
// of a frame shows through the transparent pixels of the next. The animation loops
// forever.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/document/image_entry.h"
#include "core/file_access/atomic_file.h"
#include "core/formats/gif/gif_true_colour.h"
#include "core/support/error.h"

struct GifFileType;

namespace zil {

// giflib refused to encode: the message names the file and gives giflib's reason.
class GifError : public Error {
 public:
  using Error::Error;
};

// Largest canvas side a GIF can describe.
constexpr int kGifLargestSide = 65535;

// The highest frame rate a GIF is written at. Browsers and players show a frame delay
// under 2 hundredths of a second as 10, so a faster rate would play five times slower.
constexpr int kGifHighestFps = 50;

// The delay of one frame at `fps` frames a second, in hundredths of a second, rounded to
// the nearest (halves up): at least 2. Throws Error unless 1 <= fps <= kGifHighestFps.
int GifFrameDelay(int fps);

// The rate an animation asking for `fps` frames a second is written at: kGifHighestFps
// when it asks for more, as close as players can come; 1 when it asks for less than 1.
int PlayableGifFps(int fps);

class AnimatedGifWriter {
 public:
  // Fills `row` (the canvas width of bytes) with the palette indices of canvas row `y`,
  // the top row being 0.
  using RowPainter = std::function<void(int y, std::uint8_t* row)>;

  // A canvas of `width` x `height` (each 1 .. kGifLargestSide, else Error naming `path`)
  // with `palette` as the global colour table, which is also the fallback palette of
  // true-colour frames; each frame shows for `delay` hundredths of a second. Throws
  // FileWriteError when `path` cannot be a file (see AtomicFile), GifError.
  AnimatedGifWriter(const std::string& path, int width, int height, const PaletteBytes& palette, int delay);
  ~AnimatedGifWriter() = default;
  AnimatedGifWriter(const AnimatedGifWriter&) = delete;
  AnimatedGifWriter& operator=(const AnimatedGifWriter&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Adds a frame painted row by row. `localColours` (0x00RRGGBB, at most 256) is the
  // frame's own colour table, or empty for the global one. A frame that fails part way
  // (GifError, or whatever `paint` throws) ends the animation: no more frames, no file.
  void AddFrame(const RowPainter& paint, std::span<const std::uint32_t> localColours = {});
  // Adds a frame of Width() x Height() indices, top row first.
  void AddFrame(const std::uint8_t* indices, std::span<const std::uint32_t> localColours = {});
  // Adds a frame of Width() x Height() true colours, top row first (see TrueColourIndexer).
  void AddTrueColourFrame(const std::uint32_t* pixels);

  int FrameCount() const { return frames_; }

  // Ends the animation and writes the file. Throws GifError, FileWriteError; the writer
  // takes no more frames either way.
  void Finish();

 private:
  [[noreturn]] void Fail(int code) const;
  void Check(int result);
  void PutLooping();
  void PutFrameControl();
  void ForgetLocalColours();
  struct GifCloser {
    void operator()(GifFileType* gif) const noexcept;
  };

  AtomicFile file_;
  int width_;
  int height_;
  int delay_;
  std::vector<std::uint8_t> bytes_;  // the encoded file so far; giflib writes into it until closed
  std::unique_ptr<GifFileType, GifCloser> gif_;
  std::vector<std::uint8_t> row_;  // giflib masks the row it is given in place
  TrueColourIndexer trueColours_;
  int frames_ = 0;
};

}  // namespace zil
