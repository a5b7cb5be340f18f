// Walks a folder for songs as the disk search does, every hit to a counting host, and prints
// the files found and the seconds taken.
//   disk_walk_bench FOLDER
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>

#include "sonoxa/plugins/PluginTable.h"
#include "sonoxa/search/DiskWalk.h"
#include "sonoxa/search/SearchHost.h"

namespace {

class CountingHost : public sonoxa::SearchHost {
  public:
    void addFoundSong(int, const std::string&) override { ++found; }
    void searchProgress(int, int) override {}
    void searchFinished(int) override {}
    long found = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: disk_walk_bench FOLDER\n");
        return 2;
    }
    sonoxa::PluginTable plugins;
    plugins.EnumeratePlugins(BENCH_APP_DIR "/Dav2idi");
    CountingHost host;
    const std::atomic<bool> stop{false};
    const auto start = std::chrono::steady_clock::now();
    sonoxa::walkForSongs({{argv[1]}, 0, "*.*"}, plugins, 1, host, stop);
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    std::printf("%ld %.3f\n", host.found, taken.count());
    return 0;
}
