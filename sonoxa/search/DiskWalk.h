#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sonoxa {

class PluginTable;
class SearchHost;

struct SearchRequest {
    // The fixed drives' mount points, or the favourite folder.
    std::vector<std::filesystem::path> roots;
    // The used space of the drives walked: what the progress counts against.
    std::uint64_t usedBytes = 0;
    std::string pattern = "*.*";
};

// Walks the roots depth first, each folder's entries in name order, and hands the host every
// regular file whose name matches the pattern and whose extension a decoder takes; whether a
// decoder opens it as sound is the song list's to say, as it opens each song it adds anyway.
// It enters every folder but the bins ("RECYCLED", ".Trash*", "$RECYCLE.BIN" and the desktop's
// $XDG_DATA_HOME/Trash), follows no symbolic link, stays on each root's device, enters a folder
// (device and inode) once, and passes over what it cannot read.
// Progress counts the allocated bytes of every file met. Returns false when `stop` ended it.
bool walkForSongs(const SearchRequest& request, const PluginTable& plugins, int walk,
                  SearchHost& host, const std::atomic<bool>& stop);

}  // namespace sonoxa
