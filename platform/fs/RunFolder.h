#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "platform/fs/FileDescriptor.h"
#include "platform/fs/PathError.h"

namespace platform {

// A folder that one run of a program works in, holding a lock file the run keeps locked for as
// long as it lives, so a later run can tell a killed run's folder from a live one's.
struct RunFolder {
    std::filesystem::path path;
    UniqueFd lock;
};

// The names that mark one program's run folders: "<prefix>XXXXXX" holding `lockName`.
struct RunFolderKind {
    std::string_view prefix;
    std::string_view lockName;
};

// Makes a run folder of this process in `place` (0700), its lock taken and its pid written.
// Throws PathError.
RunFolder makeRunFolder(const std::filesystem::path& place, RunFolderKind kind);

// Removes the run folders of `kind` in `place` whose run is gone (their lock is not held):
// folders of this user only, never through a link, everything in them. A folder without a lock,
// or with an empty one, may belong to a run that is just making it: it goes only when old.
// Returns how many went.
std::size_t removeAbandonedRunFolders(const std::filesystem::path& place, RunFolderKind kind);

// Removes the folder with everything in it, then lets its lock go.
void removeRunFolder(RunFolder& folder);

}  // namespace platform
