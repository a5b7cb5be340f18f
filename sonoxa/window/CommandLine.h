#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sonoxa {

// What the converter's command line names, as absolute paths.
struct CommandLineFiles {
    // The first argument ending in ".acu" (any case): the song list to open.
    std::string acuFile;
    // The other arguments: songs to add.
    std::vector<std::string> songs;
};

// The arguments, made absolute against `folder` (the current folder at start).
CommandLineFiles CheckCommandLine(const std::vector<std::string>& arguments,
                                  const std::filesystem::path& folder);

}  // namespace sonoxa
