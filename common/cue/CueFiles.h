#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace cue {

// Where one of a sheet's FILE lines leads, or why it leads nowhere.
struct ResolvedFile {
    std::filesystem::path path{};  // empty with `error`
    std::string error{};
};

// The file a sheet in `folder` names: relative to the folder ('\' taken as Windows' separator),
// or absolute inside it; one that would lie outside (a "..", another folder, a drive letter) is
// refused without being looked at. A name that is not there, as spelled or in another letter
// case, is taken with another audio extension beside it (a sheet written for "disc.wav" next
// to "disc.flac").
ResolvedFile resolveCueFile(const std::filesystem::path& folder, std::string_view name);

}  // namespace cue
