#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace sonoxa {

class PluginTable;

// The songs a batch's arguments name, in the order given: files as they are, a folder's files
// that a decoder reads in name order, or with `recursive` every such file below it, depth
// first, with the folder it lies in below the given one.
struct BatchSongs {
    std::vector<std::filesystem::path> files;
    // By song path: the folder below the given one, for the target to mirror. Relative, never
    // leading out of the output folder.
    std::map<std::string, std::filesystem::path> subfolders;
};

BatchSongs collectBatchSongs(const PluginTable& plugins, const std::vector<std::string>& arguments,
                             bool recursive);

}  // namespace sonoxa
