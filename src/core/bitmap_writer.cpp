/*
 * Encodes an 8-bit paletted picture as an uncompressed BMP file image in memory, and writes byte
 * buffers to disk through a uniquely named temporary file beside the target that is written,
 * synced, closed and then renamed over it. WriteBitmapFile8 encodes first and writes only after
 * encoding succeeds, so a picture that cannot be stored never touches the file system. Both public
 * writers clear `reason` on entry and fill it when they return false.
 */
#include "core/bitmap_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>

namespace zil {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40;
// The pixel rows start right after the two headers and the 256-colour palette.
constexpr std::size_t kPixelOffset = kFileHeaderBytes + kInfoHeaderBytes + kPaletteBytes;  // 1078
constexpr std::uint32_t kPixelsPerMetre = 2835;                                            // 72 dots per inch

// Both helpers store the least significant byte first, as BMP header fields require.
void Put16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::string Failure(const std::string& path, const char* cause) { return "cannot write " + path + ": " + cause; }

std::string ErrnoFailure(const std::string& path, int error) { return Failure(path, std::strerror(error)); }

// Loops because write may store fewer bytes than asked; EINTR is retried, and any other error
// returns false with errno left for the caller.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

// A name beside `path` that no other writer in this or another process uses.
std::string TemporaryNameFor(const std::string& path, unsigned attempt) {
  // The process id keeps processes apart; the shared counter keeps two writers in this process
  // apart even when their attempt numbers match.
  static std::atomic<unsigned> counter{0};
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(attempt);
}

}  // namespace

std::vector<std::uint8_t> EncodeBitmap8(int width, int height, const std::uint8_t* pixels, int rowStride,
                                        const PaletteBytes& palette) {
  // A zero width or height still yields a valid file of headers and palette only.
  if (width < 0 || height < 0) return {};
  const bool hasPixels = width > 0 && height > 0;
  // Each row copies `width` bytes, so a stride shorter than that would read rows overlapping each
  // other.
  if (hasPixels && (pixels == nullptr || rowStride < width)) return {};

  // Computed in 64 bits: RowStride(int) would overflow for very wide pictures.
  const std::uint64_t paddedRow = (static_cast<std::uint64_t>(width) + 3) / 4 * 4;
  const std::uint64_t imageBytes = paddedRow * static_cast<std::uint64_t>(height);
  const std::uint64_t fileBytes = kPixelOffset + imageBytes;
  // The header size fields are 32 bits. Example: width 5 pads to 8, height 3 gives 24 image bytes
  // and a file of 1102.
  if (fileBytes > std::numeric_limits<std::uint32_t>::max()) return {};

  std::vector<std::uint8_t> out(static_cast<std::size_t>(fileBytes), 0);
  std::uint8_t* p = out.data();
  p[0] = 'B';
  p[1] = 'M';
  Put32(p + 2, static_cast<std::uint32_t>(fileBytes));
  // Bytes 6-9 are reserved and stay zero.
  Put32(p + 10, static_cast<std::uint32_t>(kPixelOffset));

  std::uint8_t* info = p + kFileHeaderBytes;
  Put32(info + 0, static_cast<std::uint32_t>(kInfoHeaderBytes));
  Put32(info + 4, static_cast<std::uint32_t>(width));
  Put32(info + 8, static_cast<std::uint32_t>(height));
  Put16(info + 12, 1);  // planes
  Put16(info + 14, 8);  // bits per pixel
  Put32(info + 16, 0);  // no compression
  Put32(info + 20, static_cast<std::uint32_t>(imageBytes));
  Put32(info + 24, kPixelsPerMetre);
  Put32(info + 28, kPixelsPerMetre);
  Put32(info + 32, 256);  // colours used
  Put32(info + 36, 0);    // all colours important

  std::memcpy(p + kFileHeaderBytes + kInfoHeaderBytes, palette.data(), kPaletteBytes);

  if (hasPixels) {
    std::uint8_t* row = p + kPixelOffset;
    for (int y = 0; y < height; ++y) {
      std::memcpy(row, pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowStride),
                  static_cast<std::size_t>(width));
      row += paddedRow;  // padding bytes were zeroed with the buffer
    }
  }
  return out;
}

bool WriteBitmapFile8(const std::string& path, int width, int height, const std::uint8_t* pixels, int rowStride,
                      const PaletteBytes& palette, std::string& reason) {
  reason.clear();
  const std::vector<std::uint8_t> bytes = EncodeBitmap8(width, height, pixels, rowStride, palette);
  if (bytes.empty()) {
    reason = Failure(path, "the picture cannot be stored as an 8-bit bitmap");
    return false;
  }
  return WriteFileBytes(path, bytes, reason);
}

bool WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes, std::string& reason) {
  reason.clear();
  std::string temporary;
  int fd = -1;
  // O_EXCL makes open fail with EEXIST when a name is taken, so up to 100 names are tried; any
  // other error stops at once.
  for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = TemporaryNameFor(path, attempt);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    // errno here still comes from the last open.
    reason = ErrnoFailure(path, errno);
    return false;
  }

  int error = 0;
  if (!WriteAll(fd, bytes.data(), bytes.size())) error = errno;
  // Syncing before the rename puts the bytes on storage before `path` names them; a failing close
  // is reported too.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  // Rename replaces any existing file at `path` in one step, so on failure the old file is left as
  // it was.
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  // The first error seen is the one reported, and the temporary file is removed.
  if (error != 0) {
    ::unlink(temporary.c_str());
    reason = ErrnoFailure(path, error);
    return false;
  }
  return true;
}

}  // namespace zil
