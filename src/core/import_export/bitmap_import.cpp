#include "core/import_export/bitmap_import.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <new>
#include <span>
#include <vector>

#include "core/document/pixel_builder.h"
#include "core/formats/bitmap/bitmap_reader.h"
#include "core/formats/bitmap/dib.h"
#include "core/formats/bitmap/draw_target.h"
#include "core/formats/bitmap/graphic_errors.h"
#include "core/formats/png/png_file.h"
#include "core/import_export/nearest_colour.h"

namespace zil {

namespace {

constexpr int kLargestSide = 32767;  // width and height are 16-bit signed in an entry

// What each palette index becomes: 0 turns into 52 first, then the transparent
// index turns into 0. With index 52 both 0 and 52 end as 0.
std::array<std::uint8_t, 256> TransparencyMap(int transparentIndex) {
  std::array<std::uint8_t, 256> map{};
  for (int value = 0; value < 256; ++value) {
    int mapped = value;
    if (transparentIndex != 0) {
      if (mapped == 0) mapped = 52;
      if (mapped == transparentIndex) mapped = 0;
    }
    map[static_cast<std::size_t>(value)] = static_cast<std::uint8_t>(mapped);
  }
  return map;
}

// What each palette index of a picture that gives its colours' alphas becomes: the fully
// transparent ones 0, an index 0 that is not (opaque or partly) 52, as the transparent
// index substitution moves it, and every other index, partly transparent ones too, itself
// (an image has no partial transparency; the colour stays, drawn opaque).
std::array<std::uint8_t, 256> AlphaTransparencyMap(const std::array<std::uint8_t, 256>& alphas) {
  std::array<std::uint8_t, 256> map{};
  for (std::size_t value = 0; value < 256; ++value) {
    if (alphas[value] == 0) continue;
    map[value] = value == 0 ? std::uint8_t{52} : static_cast<std::uint8_t>(value);
  }
  return map;
}

// The substitution of TransparencyMap on one 8-bit row in place, written with compares
// rather than a table so the compiler can work on many pixels at a time.
void SubstituteRow(std::uint8_t* row, int width, int transparentIndex) {
  if (transparentIndex > 0 && transparentIndex < 256) {
    const auto transparent = static_cast<std::uint8_t>(transparentIndex);
    for (int x = 0; x < width; ++x) {
      const std::uint8_t value = row[x] == 0 ? 52 : row[x];
      row[x] = value == transparent ? 0 : value;
    }
  } else {
    // An index outside 1..255 matches no pixel: only 0 becomes 52.
    for (int x = 0; x < width; ++x) row[x] = row[x] == 0 ? 52 : row[x];
  }
}

// Palette index of pixel x of a bitmap row of 1, 4 or 8 bits per pixel.
std::uint8_t IndexAt(const std::uint8_t* row, int x, int bitCount) {
  switch (bitCount) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    default: return row[x];
  }
}

// The side lengths an entry can take: its stored width is rounded up to a multiple of 4
// and must still fit 16 bits. Reckoned in 64 bits: a picture may be far wider than an
// int can hold eight times over.
void CheckSize(std::int64_t width, std::int64_t height, const std::string& path) {
  if (RowBytesFor(width, 8) > kLargestSide || height > kLargestSide) {
    throw ImportError(path + ": the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels; images can be at most 32764 x 32767");
  }
}

[[noreturn]] void OutOfMemory(const std::string& path, std::int64_t width, std::int64_t height) {
  throw ImportError(path + ": not enough memory for a picture of " + std::to_string(width) + " x " +
                    std::to_string(height) + " pixels");
}

// An entry whose pixels are still being written.
struct DraftEntry {
  ImageEntry Entry;  // everything but the pixels
  PixelBuilder Pixels;

  ImageEntry Finish() && {
    Entry.Pixels = std::move(Pixels).Freeze();
    return std::move(Entry);
  }
};

// An entry of `width` x `height` pixels whose row padding is already zero; the
// caller writes the first `width` bytes of every row.
DraftEntry NewEntry(int width, int height) {
  DraftEntry draft;
  draft.Entry.PX = kImportedPX;
  draft.Entry.PY = kImportedPY;
  if (width <= 0 || height <= 0) return draft;
  const int stride = RowStride(width);
  draft.Entry.Width = static_cast<std::int16_t>(stride);
  draft.Entry.Height = static_cast<std::int16_t>(height);
  draft.Pixels = PixelBuilder(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
  if (stride > width) {
    for (int y = 0; y < height; ++y) {
      std::memset(draft.Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) + width, 0,
                  static_cast<std::size_t>(stride - width));
    }
  }
  return draft;
}

std::uint8_t* EntryRow(DraftEntry& draft, int y) {
  return draft.Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(RowStride(draft.Entry.Width));
}

// 1-, 4- and 8-bit bitmaps: the indices as they are, with the transparency substitution.
ImageEntry PalettedEntry(Dib& dib, int transparentIndex) {
  const int width = dib.Width();
  const int height = dib.Height();
  DraftEntry entry = NewEntry(width, height);
  if (entry.Pixels.empty()) return std::move(entry).Finish();
  const int bits = dib.BitCount();
  const std::array<std::uint8_t, 256> map = TransparencyMap(transparentIndex);
  const std::uint8_t* source = dib.PixelBuffer();
  const int sourceRowBytes = dib.RowBytes();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* sourceRow = source + static_cast<std::size_t>(y) * static_cast<std::size_t>(sourceRowBytes);
    std::uint8_t* targetRow = EntryRow(entry, y);
    if (bits == 8) {
      std::memcpy(targetRow, sourceRow, static_cast<std::size_t>(width));
      if (transparentIndex != 0) SubstituteRow(targetRow, width, transparentIndex);
    } else {
      for (int x = 0; x < width; ++x) targetRow[x] = map[IndexAt(sourceRow, x, bits)];
    }
  }
  return std::move(entry).Finish();
}

// Whether a 32-bit picture uses its fourth byte as alpha: only when some pixel has a
// value there. Many files leave it 0 throughout, and all of their pixels are opaque.
bool CarriesAlpha(const std::uint8_t* pixels, int width, int height, int rowBytes) {
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowBytes);
    for (int x = 0; x < width; ++x) {
      if (row[4 * x + 3] != 0) return true;
    }
  }
  return false;
}

// 16-, 24- and 32-bit bitmaps: every pixel becomes its nearest colour of `palette`.
ImageEntry MappedBitmapEntry(Dib& dib, const PaletteBytes& palette) {
  const int width = dib.Width();
  const int height = dib.Height();
  DraftEntry entry = NewEntry(width, height);
  if (entry.Pixels.empty()) return std::move(entry).Finish();
  NearestColourMap& map = NearestColourMapFor(palette);
  const std::uint8_t* source = dib.PixelBuffer();
  const int sourceRowBytes = dib.RowBytes();
  const int bits = dib.BitCount();
  const bool alpha = bits == 32 && dib.Alpha() != AlphaUse::None && CarriesAlpha(source, width, height, sourceRowBytes);
  const ChannelLevels red(static_cast<std::uint32_t>(dib.PixelFormat.RedMask));
  const ChannelLevels green(static_cast<std::uint32_t>(dib.PixelFormat.GreenMask));
  const ChannelLevels blue(static_cast<std::uint32_t>(dib.PixelFormat.BlueMask));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = source + static_cast<std::size_t>(y) * static_cast<std::size_t>(sourceRowBytes);
    std::uint8_t* target = EntryRow(entry, y);
    switch (bits) {
      case 16:
        map.MapRow(width, target, [&](int x) {
          const std::uint32_t pixel = row[2 * x] | (std::uint32_t{row[2 * x + 1]} << 8);
          return DeviceColor(red(pixel), green(pixel), blue(pixel));
        });
        break;
      case 24:
        map.MapRow(width, target, [&](int x) {
          const std::uint8_t* at = row + 3 * x;
          return (std::uint32_t{at[2]} << 16) | (std::uint32_t{at[1]} << 8) | at[0];
        });
        break;
      default:  // 32 bits, always blue, green, red, then alpha or nothing
        map.MapRow(width, target, [&](int x) {
          const std::uint8_t* at = row + 4 * x;
          if (alpha && at[3] == 0) return kTransparentPixel;
          return (std::uint32_t{at[2]} << 16) | (std::uint32_t{at[1]} << 8) | at[0];
        });
        break;
    }
  }
  return std::move(entry).Finish();
}

ImportedPicture ReadBitmapPicture(std::span<const std::uint8_t> bytes, const std::string& path,
                                  const PaletteBytes& palette, int transparentIndex) {
  Dib dib;
  dib.ReadBitmapBytes(bytes);
  ImportedPicture picture;
  const int bits = dib.BitCount();
  const bool paletted = bits == 1 || bits == 4 || bits == 8;
  if (!dib.Empty()) {
    if (!paletted && bits != 16 && bits != 24 && bits != 32) {
      throw ImportError(path + ": " + std::to_string(bits) + "-bit pictures cannot be imported");
    }
    CheckSize(dib.Width(), dib.Height(), path);
  }
  try {
    if (dib.Empty() || paletted) {
      picture.Entry = PalettedEntry(dib, transparentIndex);
      // A file without pixels gives its colour entries as a paletted one does.
      picture.ColourCount = dib.FileColorCount();
      std::copy(dib.Colors.begin(), dib.Colors.end(), picture.Colours.begin());
    } else {
      picture.Entry = MappedBitmapEntry(dib, palette);
    }
    picture.PictureWidth = picture.Entry.Width > 0 ? dib.Width() : 0;
  } catch (const std::bad_alloc&) {
    OutOfMemory(path, dib.Width(), dib.Height());
  }
  return picture;
}

// An indexed PNG picture read straight into the entry's rows (bottom-up, so the first
// PNG row is the last entry row), then given the transparency substitution. A picture
// whose tRNS chunk says which colours are transparent brings its own transparency, and
// the transparent index is not applied to it.
void ReadIndexedRows(PngReader& reader, DraftEntry& entry, int transparentIndex) {
  const int width = reader.Width();
  const int height = reader.Height();
  for (int pass = 0; pass < reader.Passes(); ++pass) {
    for (int y = 0; y < height; ++y) reader.ReadRow(EntryRow(entry, height - 1 - y));
  }
  if (reader.ColourAlphas()) {
    const std::array<std::uint8_t, 256> map = AlphaTransparencyMap(*reader.ColourAlphas());
    for (int y = 0; y < height; ++y) {
      std::uint8_t* row = EntryRow(entry, y);
      for (int x = 0; x < width; ++x) row[x] = map[row[x]];
    }
    return;
  }
  if (transparentIndex == 0) return;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = EntryRow(entry, y);
    SubstituteRow(row, width, transparentIndex);
  }
}

// A true-colour PNG picture (red, green, blue, alpha rows), each pixel mapped to its
// nearest colour of `palette`. Rows are mapped as they are read; an interlaced picture
// is only complete after its last pass, so it is read whole first.
void ReadMappedRows(PngReader& reader, DraftEntry& entry, const PaletteBytes& palette, const std::string& path) {
  const int width = reader.Width();
  const int height = reader.Height();
  NearestColourMap& map = NearestColourMapFor(palette);
  auto mapRow = [&](const std::uint8_t* rgba, int y) {
    map.MapRow(width, EntryRow(entry, height - 1 - y), [rgba](int x) {
      const std::uint8_t* at = rgba + 4 * x;
      if (at[3] == 0) return kTransparentPixel;
      return (std::uint32_t{at[0]} << 16) | (std::uint32_t{at[1]} << 8) | at[2];
    });
  };
  const std::size_t rowBytes = reader.RowBytes();
  if (reader.Passes() == 1) {
    std::vector<std::uint8_t> row(rowBytes);
    for (int y = 0; y < height; ++y) {
      reader.ReadRow(row.data());
      mapRow(row.data(), y);
    }
    return;
  }
  const std::uint64_t wholeBytes = static_cast<std::uint64_t>(rowBytes) * static_cast<std::uint64_t>(height);
  if (wholeBytes > static_cast<std::uint64_t>(kMaxImageBytes)) {
    throw ImportError(path + ": the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels; an interlaced true-colour picture can have at most 536870912 pixels");
  }
  std::vector<std::uint8_t> whole(static_cast<std::size_t>(wholeBytes));
  for (int pass = 0; pass < reader.Passes(); ++pass) {
    for (int y = 0; y < height; ++y) reader.ReadRow(whole.data() + static_cast<std::size_t>(y) * rowBytes);
  }
  for (int y = 0; y < height; ++y) mapRow(whole.data() + static_cast<std::size_t>(y) * rowBytes, y);
}

// The offsets of a grAb chunk's origin, which must fit an entry's 16 bits.
ImportedPicture::Offsets GrabOffsets(const PngGrab& grab, const std::string& path) {
  const std::int64_t px = -std::int64_t{grab.X};
  const std::int64_t py = -std::int64_t{grab.Y};
  const auto fits = [](std::int64_t value) { return value >= -32768 && value <= 32767; };
  if (!fits(px) || !fits(py)) {
    throw ImportError(path + ": the grAb offsets " + std::to_string(grab.X) + ", " + std::to_string(grab.Y) +
                      " do not fit the 16-bit offsets of an image");
  }
  return {static_cast<std::int16_t>(px), static_cast<std::int16_t>(py)};
}

ImportedPicture ReadPngPicture(std::span<const std::uint8_t> bytes, const std::string& path,
                               const PaletteBytes& palette, int transparentIndex) {
  // Sizes are checked on the raw header first, so that a picture too large for an entry
  // gets this message rather than libpng's, and before anything is allocated for it.
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  if (PeekPngSize(bytes, width, height)) CheckSize(width, height, path);
  ImportedPicture picture;
  try {
    PngReader reader(bytes);
    CheckSize(reader.Width(), reader.Height(), path);
    if (reader.Grab()) picture.FileOffsets = GrabOffsets(*reader.Grab(), path);
    DraftEntry entry = NewEntry(reader.Width(), reader.Height());
    if (reader.Indexed()) {
      ReadIndexedRows(reader, entry, transparentIndex);
      picture.ColourCount = reader.ColourCount();
      picture.Colours = reader.Colours();
    } else {
      // Pixels mapped from true colour are not given the transparency substitution: they
      // already are the indices of the colours they show, a fully transparent pixel is
      // already 0, and a pixel that shows colour 0 is meant to be colour 0.
      ReadMappedRows(reader, entry, palette, path);
    }
    reader.Finish();
    picture.Entry = std::move(entry).Finish();
    picture.PictureWidth = reader.Width();
  } catch (const PngError& error) {
    throw ImportError(path + ": the PNG file is damaged or cannot be read (" + error.what() + ")");
  } catch (const std::bad_alloc&) {
    OutOfMemory(path, width, height);
  }
  return picture;
}

// The kind of file is told by its first bytes, whatever its name says.
ImportedPicture ReadPictureBytes(std::span<const std::uint8_t> bytes, const std::string& path,
                                 const PaletteBytes& palette, int transparentIndex) {
  return HasPngSignature(bytes) ? ReadPngPicture(bytes, path, palette, transparentIndex)
                                : ReadBitmapPicture(bytes, path, palette, transparentIndex);
}

// Only now, with the picture read and accepted, does the document change: first the
// entry (when the list cannot grow nothing has changed), then the file's colour entries
// replace the first colours; the others stay.
void AppendPicture(ImageLibrary& doc, ImportedPicture picture, const std::string& path) {
  if (picture.FileOffsets) {
    picture.Entry.PX = picture.FileOffsets->PX;
    picture.Entry.PY = picture.FileOffsets->PY;
  }
  try {
    doc.Append(std::move(picture.Entry));
  } catch (const std::bad_alloc&) {
    throw ImportError(path + ": not enough memory for one more image");
  }
  std::copy_n(picture.Colours.begin(), static_cast<std::size_t>(picture.ColourCount) * 4, doc.Palette.begin());
}

}  // namespace

ImportedPicture ReadPictureFile(const std::string& path, const PaletteBytes& palette, int transparentIndex) {
  FileBytes bytes;
  try {
    bytes = ReadWholeFile(path);
  } catch (const FileOpenError& error) {
    if (error.Code == ENOENT) throw MissingFileError(path + ": no such file");
    throw;
  }
  return ReadPictureBytes(bytes, path, palette, transparentIndex);
}

void ImportBitmapFile(ImageLibrary& doc, const std::string& path, int transparentIndex) {
  AppendPicture(doc, ReadPictureFile(path, doc.Palette, transparentIndex), path);
}

std::optional<ImportedPicture::Offsets> ImportPictureBytes(ImageLibrary& doc, std::span<const std::uint8_t> bytes,
                                                           const std::string& path, int transparentIndex) {
  ImportedPicture picture = ReadPictureBytes(bytes, path, doc.Palette, transparentIndex);
  const std::optional<ImportedPicture::Offsets> offsets = picture.FileOffsets;
  AppendPicture(doc, std::move(picture), path);
  return offsets;
}

}  // namespace zil
