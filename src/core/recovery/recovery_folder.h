#pragma once
// Where recovery files live: the user's state folder, which outlives a crash and a
// restart but is not the user's own files.
#include <string>

namespace zil {

// $XDG_STATE_HOME/ziledit/recovery when `stateHome` is an absolute path, else
// HOME/.local/state/ziledit/recovery, HOME being `home` when that is an absolute path and
// the home folder in the user database otherwise. Either argument may be null (unset).
// Throws Error when no home folder can be found.
std::string RecoveryFolderPath(const char* stateHome, const char* home);
// The same from the environment (XDG_STATE_HOME, HOME).
std::string RecoveryFolderPath();

// Creates `folder` and the folders above it that are missing, each readable by its owner
// only (0700), as state folders must be. Throws Error naming the folder that failed, and
// refuses a folder that belongs to another user or that other users may write into.
void MakePrivateFolder(const std::string& folder);

}  // namespace zil
