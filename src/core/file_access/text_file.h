#pragma once
// Reading a whole text file the user names (a sheet's JSON text, an offsets text), refused
// before anything is read when it is larger than such a text can be.
#include <cstdint>
#include <string>
#include <string_view>

namespace zil {

// The bytes of the file at `path`, through RegularFile. Throws MissingFileError when there
// is no file there, else Error "PATH: REASON" when it cannot be read or is larger than
// `largest` bytes ("the file is N bytes; KIND can be at most M MiB").
std::string ReadTextFile(const std::string& path, std::uint64_t largest, std::string_view kind);

}  // namespace zil
