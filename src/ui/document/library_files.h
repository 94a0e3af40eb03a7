#pragma once
// The editor's calls into the core's file functions, each in this one place: the
// library file read and written, a picture file imported, a palette file read.
// Paths are the editor's; reasons come back as text for the message boxes.
#include <QString>
#include <stdexcept>
#include <string>

#include "core/document/image_library.h"
#include "core/support/progress_hooks.h"

namespace zil::ui {

// Reads the library file at `path` into `into`. False with `reason` when the file is
// refused; `into` is then as it was.
bool ReadLibraryFile(const QString& path, ImageLibrary& into, ProgressHooks* progress, QString& reason);
// Writes `library` to `path` and its index beside it; false with `reason` when it
// failed, leaving the files that were there as they were.
bool WriteLibraryFile(const QString& path, const ImageLibrary& library, QString& reason);
// What ReadPictureFile found at a path.
enum class PictureFile { Missing, Picture, SpriteSheet };

// Appends the picture of `path` to `into` (its colour table into the palette), or, for
// a sprite sheet's JSON file, one image per frame of the sheet, and says which it was.
// Missing when no file is there; raises an error naming the file (and the frame) when it
// cannot be read, `into` then as it was.
// `fileEnd`: where the images go in the library's file (see ImportPictureOrSheet).
PictureFile ReadPictureFile(ImageLibrary& into, const QString& path, int transparentIndex, std::uint64_t fileEnd);
// Reads the colours of a palette file (any kind LoadPaletteFile knows) into the first
// entries of `palette`; false with `reason`, the message naming the file, when it cannot
// be read, `palette` then as it was. `note` gets what the user should know of colours
// left out (empty when the whole file was read).
bool ReadPaletteFile(const QString& path, PaletteBytes& palette, QString& reason, QString& note);

// The path as the file system spells it.
std::string FileSystemPath(const QString& path);

// `error` as a message that names the file or folder at `path`.
std::runtime_error NamedFailure(const QString& path, const std::exception& error);

}  // namespace zil::ui
