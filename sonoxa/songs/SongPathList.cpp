#include "sonoxa/songs/SongPathList.h"

#include <algorithm>

namespace sonoxa {

namespace {

// Up to and including the last '/': "" for a name without a folder.
std::string_view folderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

}  // namespace

std::vector<std::string> parseSongPathList(std::string_view text, bool refuseShortFirst) {
    std::vector<std::string> paths;
    const std::size_t firstEnd = std::min(text.find(kSongPathSeparator), text.size());
    const std::string_view first = text.substr(0, firstEnd);
    if (first.empty() || (refuseShortFirst && first.size() < 3)) {
        return paths;
    }
    paths.emplace_back(first);
    const std::string_view folder = folderOf(first);
    for (std::size_t start = firstEnd + 1; start <= text.size();) {
        const std::size_t end = std::min(text.find(kSongPathSeparator, start), text.size());
        if (end > start) {
            std::string path(folder);
            path += text.substr(start, end - start);
            paths.push_back(std::move(path));
        }
        start = end + 1;
    }
    return paths;
}

std::vector<std::string> songPathListsByFolder(const std::vector<std::string>& paths,
                                               std::vector<std::string>& unlisted) {
    std::vector<std::string> folders;
    std::vector<std::string> lists;
    for (const auto& path : paths) {
        const std::string_view folder = folderOf(path);
        const std::string_view name = std::string_view(path).substr(folder.size());
        if (path.find(kSongPathSeparator) != std::string::npos || name.empty() || folder.empty()) {
            unlisted.push_back(path);
            continue;
        }
        const auto known = std::find(folders.begin(), folders.end(), folder);
        if (known == folders.end()) {
            folders.emplace_back(folder);
            lists.push_back(path);
        } else {
            std::string& list = lists[static_cast<std::size_t>(known - folders.begin())];
            list += kSongPathSeparator;
            list += name;
        }
    }
    return lists;
}

}  // namespace sonoxa
