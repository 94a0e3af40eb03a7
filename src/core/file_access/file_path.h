#pragma once
// The path helpers of the core, all in one place. Two kinds of splitting live here:
//  - BareFileName and FolderPart split the way library names have always been split
//    (at '/', '\' and ':'), which decides the index file's name beside a library;
//  - FolderOf and FileNameOf split at '/' only, as the system does, for the calls
//    that create, rename and list files.
#include <string>
#include <string_view>

namespace zil {

// The file-name part of `path` (after the last '/', '\' or ':') without its extension.
// The extension is cut at the first place where its text occurs, so a.zil.zil gives a.
std::string BareFileName(std::string_view path);

// The folder part of `path` up to and including its last '/', '\' or ':' (empty when none).
std::string FolderPart(std::string_view path);

// The index file beside a library file: its folder, its name without extension, ".ZIX".
std::string IndexFilePath(std::string_view libraryPath);

// The folder that holds `path` as the system sees it: "." for a bare name, "/" for a
// file in the root folder.
std::string FolderOf(std::string_view path);

// The last component of `path` (after its last '/'); empty when `path` ends in '/'.
std::string FileNameOf(std::string_view path);

// `name` inside `folder`; a relative `name` is taken relative to `folder`, an absolute
// one stands for itself.
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace zil
