#pragma once

#include <filesystem>
#include <set>
#include <vector>

namespace sonoxa {

// The images that the cue sheets among `files` name, in whichever reading finds them: a
// folder's listing offers a disc's tracks through its sheet instead of its image as one song.
std::set<std::filesystem::path> imagesNamedBySheets(
    const std::vector<std::filesystem::path>& files);

}  // namespace sonoxa
