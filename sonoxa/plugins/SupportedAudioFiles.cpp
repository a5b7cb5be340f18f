/*
 * Decides which paths count as songs, and lists those of one folder. The folder listing puts each
 * entry through the single-path test, sorts what passes, then drops the images its cue sheets
 * name. Subfolders are not entered, and a folder that cannot be read gives an empty list.
 */
#include "sonoxa/plugins/SupportedAudioFiles.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/cue/CueDisc.h"
#include "sonoxa/plugins/CueImages.h"
#include "sonoxa/plugins/PluginTable.h"

namespace sonoxa {

bool IsSupportedAudioFile(const PluginTable& plugins, const char* path) {
    if (path == nullptr) {
        return false;
    }
    std::error_code error;
    const std::filesystem::path file(path);
    const auto status = std::filesystem::status(file, error);
    // Only regular files: opening a pipe or a device named like a song would wait for ever.
    if (error || !std::filesystem::is_regular_file(status)) {
        return false;
    }
    const std::string name = file.filename().string();
    // The last dot counts: "a.b.flac" gives "flac". A name ending in a dot gives an empty
    // extension, which the table's lookup refuses.
    const auto dot = name.rfind('.');
    // ".flac" is a hidden file's name, not an extension.
    if (dot == std::string::npos || dot == 0) {
        return false;
    }
    return cue::isCueSheetName(file) || plugins.FindPluginByExt(name.c_str() + dot + 1) != nullptr;
}

std::vector<std::filesystem::path> supportedAudioFilesIn(const PluginTable& plugins,
                                                         const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (IsSupportedAudioFile(plugins, it->path().c_str())) {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    const auto images = imagesNamedBySheets(files);
    // Paths are compared in normal form, so "music/./a.flac" is matched as "music/a.flac".
    std::erase_if(files,
                  [&](const auto& file) { return images.contains(file.lexically_normal()); });
    return files;
}

}  // namespace sonoxa
