#pragma once

#include <filesystem>
#include <vector>

#include "components/album/AlbumPayload.h"

namespace album {

// A new folder of the user's alone where programs may run: under $XDG_RUNTIME_DIR, then
// $XDG_CACHE_HOME (or ~/.cache), then /tmp, the first not mounted noexec. Throws
// std::runtime_error when none takes one.
std::filesystem::path MakeRunFolder();

// Writes the packed files of `program` into `folder`, each as a new file (never through a
// link, never over one that exists); the player may run, the others are the user's to read.
// Throws std::runtime_error naming the file, after removing the files it created.
void Unpack(int program, const std::filesystem::path& folder, const std::vector<PackedFile>& files);

// Removes the packed files' names from `folder`, then the folder when `folderToo`.
void RemoveUnpacked(const std::filesystem::path& folder, const std::vector<PackedFile>& files,
                    bool folderToo);

}  // namespace album
