#include "core/formats/png/png_file.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

namespace zil {

// libpng reports errors by longjmp back to the setjmp of the function that called it.
// The functions below that call libpng are therefore plain C-style functions: no object
// with a destructor lives in their frames, and they only report success or failure.
// Everything that must survive an error (the libpng structures, the message) lives in
// this record, which the C++ side owns and frees.
struct PngReadState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t position = 0;
  char message[200] = {};

  ~PngReadState() {
    if (png != nullptr) png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  }
};

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Ancillary chunks are kept small and few: their contents are never used here.
constexpr png_alloc_size_t kLargestChunk = png_alloc_size_t{8} << 20;
constexpr png_uint_32 kMostAncillaryChunks = 1000;

// The chunk that carries a picture's origin: two big-endian signed 32-bit numbers.
constexpr png_byte kGrabName[5] = {'g', 'r', 'A', 'b', '\0'};
constexpr std::size_t kGrabBytes = 8;

std::uint32_t BE32(const std::uint8_t* at) {
  return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

void KeepMessage(char* target, std::size_t size, png_const_charp message) {
  std::snprintf(target, size, "%s", message != nullptr ? message : "unknown error");
}

void OnReadError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngReadState*>(png_get_error_ptr(png));
  KeepMessage(state->message, sizeof state->message, message);
  png_longjmp(png, 1);
}

// Warnings (an unknown chunk, a bad CRC of an ancillary chunk that is then skipped) do
// not keep a picture from being read and are not shown.
void OnWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep out, std::size_t count) {
  auto* state = static_cast<PngReadState*>(png_get_io_ptr(png));
  if (state->size - state->position < count) png_error(png, "the file ends too early");
  std::memcpy(out, state->data + state->position, count);
  state->position += count;
}

struct PngHeader {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int colourType = 0;
  int passes = 1;
  std::size_t rowBytes = 0;
  int channels = 0;
  int bitDepth = 0;
  int colourCount = 0;
  png_color colours[256] = {};
  int alphaCount = -1;  // entries of an indexed picture's tRNS chunk; -1 without one
  png_byte alphas[256] = {};
};

// The first grAb chunk of the file.
struct GrabFound {
  bool present = false;
  bool damaged = false;  // not 8 bytes long
  std::uint8_t data[kGrabBytes] = {};
};

// The first grAb chunk anywhere before IEND, before the pixels or after them (tools that
// add it to a finished picture append it after IDAT); when a file has two, the first one
// counts. libpng reads the chunks after the pixels only at the end, so the chunks are
// walked in the file's bytes instead, which are all in memory. A chunk that fails its
// checksum is dropped, as libpng drops other ancillary chunks that fail theirs, and the
// walk goes on. Where the lengths run past the end the walk stops: libpng reports the
// damage when it gets there.
GrabFound FindGrab(const std::uint8_t* data, std::size_t size) {
  GrabFound found;
  for (std::size_t at = sizeof kSignature; size >= at && size - at >= 12;) {
    const std::uint32_t length = BE32(data + at);
    const std::uint8_t* type = data + at + 4;
    if (length > size - at - 12 || std::memcmp(type, "IEND", 4) == 0) break;
    if (std::memcmp(type, kGrabName, 4) == 0 &&
        ::crc32(::crc32(0L, Z_NULL, 0), type, 4 + length) == BE32(type + 4 + length)) {
      found.present = true;
      found.damaged = length != kGrabBytes;
      if (!found.damaged) std::memcpy(found.data, type + 4, kGrabBytes);
      break;
    }
    at += 12 + std::size_t{length};
  }
  return found;
}

// Reads up to the pixels and sets the transformations that give one byte per pixel
// (indexed) or red, green, blue, alpha bytes (everything else).
bool ReadPngHeader(PngReadState* state, PngHeader* header) {
  png_structp png = state->png;
  png_infop info = state->info;
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, kPngLargestSide, kPngLargestSide);
  png_set_chunk_cache_max(png, kMostAncillaryChunks);
  png_set_chunk_malloc_max(png, kLargestChunk);
  png_set_read_fn(png, state, ReadFromMemory);
  png_read_info(png, info);

  int bitDepth = 0;
  int interlace = 0;
  png_get_IHDR(png, info, &header->width, &header->height, &bitDepth, &header->colourType, &interlace, nullptr,
               nullptr);
  if (header->colourType == PNG_COLOR_TYPE_PALETTE) {
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colours, &count) != 0 && colours != nullptr) {
      if (count > 256) count = 256;
      std::memcpy(header->colours, colours, sizeof(png_color) * static_cast<std::size_t>(count));
      header->colourCount = count;
    }
    // The alphas stay apart from the indexes: rows keep one index per pixel.
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    if (png_get_tRNS(png, info, &alphas, &alphaCount, nullptr) != 0 && alphas != nullptr) {
      if (alphaCount > 256) alphaCount = 256;
      std::memcpy(header->alphas, alphas, static_cast<std::size_t>(alphaCount));
      header->alphaCount = alphaCount;
    }
    png_set_packing(png);  // 1, 2 and 4 bits: one byte per index, values unchanged
  } else {
    if (bitDepth == 16) png_set_scale_16(png);
    if (header->colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    const bool transparentColour = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparentColour) png_set_tRNS_to_alpha(png);
    if ((header->colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    if ((header->colourType & PNG_COLOR_MASK_ALPHA) == 0 && !transparentColour) {
      png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
  }
  header->passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  header->rowBytes = png_get_rowbytes(png, info);
  header->channels = png_get_channels(png, info);
  header->bitDepth = png_get_bit_depth(png, info);
  return true;
}

bool ReadPngRow(PngReadState* state, png_bytep row) {
  if (setjmp(png_jmpbuf(state->png))) return false;
  png_read_row(state->png, row, nullptr);
  return true;
}

bool ReadPngEnd(PngReadState* state) {
  if (setjmp(png_jmpbuf(state->png))) return false;
  png_read_end(state->png, nullptr);
  return true;
}

// Writing: the bytes go into a growing block; running out of memory there becomes a
// libpng error, never a C++ exception thrown through libpng's frames.
struct PngWriteState {
  std::vector<std::uint8_t>* out = nullptr;
  bool outOfMemory = false;
};

void AppendBytes(PngWriteState* state, png_bytep data, std::size_t count) noexcept {
  try {
    state->out->insert(state->out->end(), data, data + count);
  } catch (const std::bad_alloc&) {
    state->outOfMemory = true;
  }
}

void WriteToMemory(png_structp png, png_bytep data, std::size_t count) {
  auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
  AppendBytes(state, data, count);
  if (state->outOfMemory) png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

void OnWriteError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// What a grAb chunk holds, ready for libpng to write after PLTE.
struct GrabChunk {
  bool present = false;
  png_byte data[kGrabBytes] = {};
  png_unknown_chunk chunk{};
};

void PutBE32(std::int32_t value, png_byte* at) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<png_byte>(bits >> (24 - 8 * i));
}

void PrepareGrab(const std::optional<PngGrab>& grab, GrabChunk* out) {
  if (!grab) return;
  out->present = true;
  PutBE32(grab->X, out->data);
  PutBE32(grab->Y, out->data + 4);
  std::memcpy(out->chunk.name, kGrabName, sizeof kGrabName);
  out->chunk.data = out->data;
  out->chunk.size = kGrabBytes;
  out->chunk.location = PNG_HAVE_PLTE;
}

bool WritePng8(png_structp png, png_infop info, PngWriteState* state, png_uint_32 width, png_uint_32 height,
               const std::uint8_t* pixels, std::size_t rowStride, const png_color* colours, GrabChunk* grab) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, state, WriteToMemory, FlushNothing);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, 256);
  // Index 0 is where an image shows nothing: one alpha of 0 for it, and the entries the
  // chunk leaves out are opaque, so every reader draws the other colours as they are.
  png_byte transparentFirst = 0;
  png_set_tRNS(png, info, &transparentFirst, 1, nullptr);
  if (grab->present) {
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, kGrabName, 1);
    png_set_unknown_chunks(png, info, &grab->chunk, 1);
  }
  png_write_info(png, info);
  // Rows are kept bottom-up; a PNG starts with the top row.
  for (png_uint_32 y = 0; y < height; ++y) {
    png_write_row(png, pixels + static_cast<std::size_t>(height - 1 - y) * rowStride);
  }
  png_write_end(png, nullptr);
  return true;
}

[[noreturn]] void Damaged(const PngReadState& state) { throw PngError(state.message); }

}  // namespace

bool HasPngSignature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

bool PeekPngSize(std::span<const std::uint8_t> bytes, std::uint32_t& width, std::uint32_t& height) {
  // Signature, then the IHDR chunk: length, type, width, height.
  if (!HasPngSignature(bytes) || bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return false;
  width = BE32(bytes.data() + 16);
  height = BE32(bytes.data() + 20);
  return true;
}

PngReader::PngReader(std::span<const std::uint8_t> file) : state_(std::make_unique<PngReadState>()) {
  PngReadState& state = *state_;
  state.data = file.data();
  state.size = file.size();
  state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnReadError, OnWarning);
  if (state.png == nullptr) throw std::bad_alloc();
  state.info = png_create_info_struct(state.png);
  if (state.info == nullptr) throw std::bad_alloc();

  // A chunk before IHDR would reach libpng's handling of unknown chunks before it knows
  // the picture, and its message would make no sense to the user.
  if (HasPngSignature(file) && file.size() >= 16 && std::memcmp(file.data() + 12, "IHDR", 4) != 0)
    throw PngError("its first chunk is not the IHDR chunk");
  auto header = std::make_unique<PngHeader>();
  if (!ReadPngHeader(&state, header.get())) Damaged(state);
  indexed_ = header->colourType == PNG_COLOR_TYPE_PALETTE;
  // The transformations above promise these row layouts; anything else is refused
  // rather than read past a row's end.
  const std::size_t pixelBytes = indexed_ ? 1 : 4;
  if (header->bitDepth != 8 || header->channels != static_cast<int>(pixelBytes) || header->width == 0 ||
      header->height == 0 || header->width > kPngLargestSide || header->height > kPngLargestSide ||
      header->rowBytes != pixelBytes * header->width) {
    throw PngError("unsupported kind of PNG picture");
  }
  width_ = static_cast<int>(header->width);
  height_ = static_cast<int>(header->height);
  rowBytes_ = header->rowBytes;
  passes_ = header->passes;
  colourCount_ = header->colourCount;
  const GrabFound grab = FindGrab(state.data, state.size);
  if (grab.damaged) throw PngError("the grAb chunk is not 8 bytes long");
  if (grab.present) {
    grab_ = PngGrab{static_cast<std::int32_t>(BE32(grab.data)), static_cast<std::int32_t>(BE32(grab.data + 4))};
  }
  if (header->alphaCount >= 0) {
    std::array<std::uint8_t, 256> alphas;
    alphas.fill(0xFF);  // the entries a tRNS chunk leaves out are opaque
    std::memcpy(alphas.data(), header->alphas, static_cast<std::size_t>(header->alphaCount));
    colourAlphas_ = alphas;
  }
  for (int i = 0; i < colourCount_; ++i) {
    const png_color& colour = header->colours[i];
    const std::size_t at = static_cast<std::size_t>(i) * 4;
    colours_[at] = colour.blue;
    colours_[at + 1] = colour.green;
    colours_[at + 2] = colour.red;
    colours_[at + 3] = 0;
  }
}

PngReader::~PngReader() = default;

void PngReader::ReadRow(std::uint8_t* row) {
  if (!ReadPngRow(state_.get(), row)) Damaged(*state_);
}

void PngReader::Finish() {
  if (!ReadPngEnd(state_.get())) Damaged(*state_);
}

std::vector<std::uint8_t> EncodePng8(int width, int height, const std::uint8_t* pixels, int rowStride,
                                     const PaletteBytes& palette, std::optional<PngGrab> grab) {
  if (width <= 0 || height <= 0 || pixels == nullptr || rowStride < width) return {};
  png_color colours[256];
  for (std::size_t i = 0; i < 256; ++i) {
    colours[i].red = palette[i * 4 + 2];
    colours[i].green = palette[i * 4 + 1];
    colours[i].blue = palette[i * 4];
  }
  GrabChunk grabChunk;
  PrepareGrab(grab, &grabChunk);
  std::vector<std::uint8_t> out;
  PngWriteState state;
  state.out = &out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnWriteError, OnWarning);
  if (png == nullptr) return {};
  png_infop info = png_create_info_struct(png);
  bool written = false;
  if (info != nullptr) {
    try {
      out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) / 2 + 1024);
    } catch (const std::bad_alloc&) {
      // Grows as it goes instead.
    }
    written = WritePng8(png, info, &state, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), pixels,
                        static_cast<std::size_t>(rowStride), colours, &grabChunk);
  }
  png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  if (!written) return {};
  return out;
}

}  // namespace zil
