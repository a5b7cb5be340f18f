/*
 * Lists the WAV files of one folder that still lack an MP3. It looks at the folder's direct
 * entries only, not at subfolders, and finds each MP3 by the path that mp3PathFor gives, so the
 * two must agree on naming.
 */
#include "components/wav2mp3/PendingWavs.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <system_error>

#include "components/wav2mp3/WavToMp3.h"
#include "platform/fs/FileLookup.h"

namespace wav2mp3 {

namespace {

bool hasWavExtension(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".wav";
}

}  // namespace

std::vector<std::filesystem::path> wavsWithoutMp3(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> pending;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const auto& file = it->path();
        // Kept apart from `ec`, so an entry whose type cannot be read is skipped instead of ending
        // the scan.
        std::error_code typeError;
        if (hasWavExtension(file) && it->is_regular_file(typeError) &&
            !platform::findIgnoringCase(mp3PathFor(file))) {
            pending.push_back(file);
        }
    }
    // Covers both a failed open and a failed step, so a partial list is not returned.
    if (ec) {
        std::string why = "cannot read the folder '";
        why += folder.string();
        why += "': ";
        why += ec.message();
        throw std::runtime_error(why);
    }
    std::sort(pending.begin(), pending.end());
    return pending;
}

}  // namespace wav2mp3
