#include "sonoxa/app/BatchSongs.h"

#include <algorithm>
#include <atomic>
#include <system_error>

#include "sonoxa/plugins/SupportedAudioFiles.h"
#include "sonoxa/search/DiskWalk.h"
#include "sonoxa/search/SearchHost.h"

namespace sonoxa {

namespace fs = std::filesystem;

namespace {

// The walk's songs as they come, on this thread: the walk runs here.
class CollectingHost : public SearchHost {
  public:
    explicit CollectingHost(std::vector<fs::path>& files) : files_(files) {}
    void addFoundSong(int, const std::string& path) override { files_.emplace_back(path); }
    void searchProgress(int, int) override {}
    void searchFinished(int) override {}

  private:
    std::vector<fs::path>& files_;
};

// The same walk as the disk search: no link followed, each folder once, the root's device
// never left, unreadable folders passed over.
std::vector<fs::path> filesBelow(const PluginTable& plugins, const fs::path& folder) {
    std::vector<fs::path> files;
    CollectingHost host(files);
    const std::atomic<bool> never{false};
    walkForSongs(SearchRequest{{folder}, 0, "*"}, plugins, 0, host, never);
    return files;
}

}  // namespace

BatchSongs collectBatchSongs(const PluginTable& plugins, const std::vector<std::string>& arguments,
                             bool recursive) {
    BatchSongs songs;
    for (const auto& argument : arguments) {
        const fs::path path = fs::absolute(argument).lexically_normal();
        std::error_code error;
        if (!fs::is_directory(path, error)) {
            songs.files.push_back(path);
            continue;
        }
        const fs::path root = path.has_filename() ? path : path.parent_path();
        for (auto& file :
             recursive ? filesBelow(plugins, root) : supportedAudioFilesIn(plugins, root)) {
            const fs::path below = file.parent_path().lexically_relative(root);
            if (recursive && !below.empty() && below != "." && *below.begin() != "..") {
                songs.subfolders.emplace(file.string(), below);
            }
            songs.files.push_back(std::move(file));
        }
    }
    return songs;
}

}  // namespace sonoxa
