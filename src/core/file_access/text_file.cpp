/*
 * Reads a whole named file into a string through RegularFile, refusing a missing, unreadable or
 * oversized file before any byte is read.
 */
#include "core/file_access/text_file.h"

#include <cerrno>
#include <cstring>

#include "core/file_access/regular_file.h"
#include "core/support/error.h"

namespace zil {

std::string ReadTextFile(const std::string& path, std::uint64_t largest, std::string_view kind) {
  const RegularFile file(path);
  if (!file.IsOpen()) {
    if (file.Error() == ENOENT) throw MissingFileError(path + ": no such file");
    throw Error(path + ": cannot be read: " + file.Problem());
  }
  if (file.Size() > largest) {
    throw Error(path + ": the file is " + std::to_string(file.Size()) + " bytes; " + std::string(kind) +
                " can be at most " + std::to_string(largest >> 20) + " MiB");
  }
  std::string text(static_cast<std::size_t>(file.Size()), '\0');
  std::size_t filled = 0;
  while (filled < text.size()) {
    const long got = file.ReadSome(text.data() + filled, text.size() - filled);
    if (got < 0) throw Error(path + ": cannot be read: " + std::strerror(errno));
    // The size is taken at open. A file that shrinks meanwhile ends the loop on a zero read, and
    // the string is cut to what arrived.
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  text.resize(filled);
  return text;
}

}  // namespace zil
