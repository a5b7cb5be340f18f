#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sonoxa/songs/SongPathList.h"

// A list of songs as another start, or a command line, hands it over.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto paths = sonoxa::parseSongPathList(text, true);
    for (const auto& path : paths) {
        if (path.empty() || path.find(sonoxa::kSongPathSeparator) != std::string::npos) {
            __builtin_trap();
        }
    }
    // What comes back out of a list goes over again as the same paths.
    std::vector<std::string> unlisted;
    const auto lists = sonoxa::songPathListsByFolder(paths, unlisted);
    std::vector<std::string> again = unlisted;
    for (const auto& list : lists) {
        const auto some = sonoxa::parseSongPathList(list, false);
        again.insert(again.end(), some.begin(), some.end());
    }
    std::vector<std::string> sent = paths;
    std::sort(sent.begin(), sent.end());
    std::sort(again.begin(), again.end());
    if (again != sent) {
        __builtin_trap();
    }
    return 0;
}
