#pragma once
// The identity of a file the windows name by a QString path (see zil::FileIdentity).
#include <QString>
#include <optional>

#include "core/file_access/file_identity.h"

namespace zil::ui {

// The identity of the file at `path`; nothing when no file is there (or it cannot be
// examined).
std::optional<FileIdentity> ReadFileIdentity(const QString& path);

}  // namespace zil::ui
