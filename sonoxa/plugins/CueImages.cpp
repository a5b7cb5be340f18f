/*
 * Collects the image files that the cue sheets in a list point to. Each file with a sheet's name
 * is read, parsed and resolved against its own folder, and the images found go into one set.
 */
#include "sonoxa/plugins/CueImages.h"

#include <system_error>

#include "common/cue/CueDisc.h"
#include "common/cue/CueFiles.h"
#include "platform/fs/FileContents.h"

namespace sonoxa {

namespace {

void addImagesOf(const std::filesystem::path& sheetPath, std::set<std::filesystem::path>& images) {
    std::error_code error;
    const auto size = std::filesystem::file_size(sheetPath, error);
    // The size is checked first, so an oversized file is not read at all.
    const auto bytes =
        error || size > cue::kCueMaxBytes ? std::nullopt : platform::readFileContents(sheetPath);
    const auto parse = bytes ? cue::parseCueSheet(*bytes, false) : cue::CueParse{};
    if (!parse.sheet) {
        return;  // a sheet that cannot be read offers no tracks: its image stays a song
    }
    for (const auto& file :
         cue::resolveSheetFiles(sheetPath.parent_path(), *bytes, *parse.sheet, false)) {
        // A file that fails to resolve does not drop the sheet's others.
        if (file.error.empty()) {
            // Normalised by text alone: a/./b.bin and a/b.bin become one entry.
            images.insert(file.path.lexically_normal());
        }
    }
}

}  // namespace

std::set<std::filesystem::path> imagesNamedBySheets(
    const std::vector<std::filesystem::path>& files) {
    std::set<std::filesystem::path> images;
    for (const auto& file : files) {
        if (cue::isCueSheetName(file)) {
            addImagesOf(file, images);
        }
    }
    return images;
}

}  // namespace sonoxa
