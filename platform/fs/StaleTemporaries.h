#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The hidden name a file is written under before it is published: ".name.PID-N.part", PID
// being the creating process's, so what a crash leaves behind can be told from live work; the
// name is cut so the whole stays within NAME_MAX.
std::string temporaryNameFor(std::string_view finalName, pid_t creator, int attempt);
// The creator's process id when `name` has that shape.
std::optional<pid_t> creatorOfTemporary(std::string_view name);

// Removes what processes that no longer exist left in `folder` under such names: regular
// files of this user only, that no writer holds locked (StagedFile keeps its temporary locked),
// found in that folder alone, never through a link. Returns how many.
std::size_t removeStaleTemporaries(const std::filesystem::path& folder);

// The same, once per folder and process: the first publication into a folder clears it.
void removeStaleTemporariesOnce(const std::filesystem::path& folder);

}  // namespace platform
