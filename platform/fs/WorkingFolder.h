#pragma once

#include <filesystem>

namespace platform {

// The clip maker's working folder, where every intermediate file and the default clip live:
// ~/QAJ, or the folder that QAJ_WORKDIR names (tests and scripted runs). Its MP3 encoder looks
// there too.
std::filesystem::path defaultWorkingFolder();

// Creates the folder when it is missing; false when it is not there afterwards.
bool ensureFolder(const std::filesystem::path& folder);

}  // namespace platform
