#pragma once
// Small PNG files for tests, written with libpng.
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zil::testing_png {

// What to write: `samples` holds every sample of the picture top row first, one byte
// per sample (two, big-endian, at bit depth 16; one per index at depths below 8, which
// libpng packs). `colours` (red, green, blue) becomes PLTE; `transparent` a tRNS chunk,
// as does `colourAlphas` (the alphas of the first palette entries) for an indexed picture.
struct PngDescription {
  int Width = 0;
  int Height = 0;
  int ColourType = PNG_COLOR_TYPE_RGB;
  int BitDepth = 8;
  bool Interlaced = false;
  std::vector<std::uint8_t> Samples;
  std::vector<png_color> Colours;
  bool HasTransparentColour = false;
  png_color_16 TransparentColour{};
  std::vector<png_byte> ColourAlphas;
};

// libpng's setjmp lives here with nothing to destroy in this frame.
inline bool WritePngC(std::FILE* file, const PngDescription* description, const std::uint8_t* samples,
                      std::size_t rowBytes) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(description->Width), static_cast<png_uint_32>(description->Height),
               description->BitDepth, description->ColourType,
               description->Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!description->Colours.empty())
    png_set_PLTE(png, info, description->Colours.data(), static_cast<int>(description->Colours.size()));
  if (description->HasTransparentColour) png_set_tRNS(png, info, nullptr, 0, &description->TransparentColour);
  if (!description->ColourAlphas.empty())
    png_set_tRNS(png, info, description->ColourAlphas.data(), static_cast<int>(description->ColourAlphas.size()),
                 nullptr);
  png_write_info(png, info);
  if (description->BitDepth < 8) png_set_packing(png);
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < description->Height; ++y) png_write_row(png, samples + static_cast<std::size_t>(y) * rowBytes);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Writes `description` to `path`; false when libpng refuses it.
inline bool WritePng(const std::string& path, const PngDescription& description) {
  int channels = 1;
  switch (description.ColourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: channels = 2; break;
    case PNG_COLOR_TYPE_RGB: channels = 3; break;
    case PNG_COLOR_TYPE_RGB_ALPHA: channels = 4; break;
    default: break;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(description.Width) * static_cast<std::size_t>(channels) *
                               (description.BitDepth == 16 ? 2 : 1);
  if (description.Samples.size() != rowBytes * static_cast<std::size_t>(description.Height)) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = WritePngC(file, &description, description.Samples.data(), rowBytes);
  return std::fclose(file) == 0 && written;
}

}  // namespace zil::testing_png
