#pragma once

#include <filesystem>
#include <vector>

namespace sonoxa {

class PluginTable;

// Whether a path names a song: an existing regular file (links followed) whose extension a
// decoder of the table reads, so every format a plug-in brings is found at once, or a cue
// sheet, whose tracks are songs.
// path: UTF-8; null is refused.
bool IsSupportedAudioFile(const PluginTable& plugins, const char* path);

// The songs directly in a folder, in name order: what a folder named on a command line adds.
// An image that a cue sheet there names is left to the sheet.
std::vector<std::filesystem::path> supportedAudioFilesIn(const PluginTable& plugins,
                                                         const std::filesystem::path& folder);

}  // namespace sonoxa
