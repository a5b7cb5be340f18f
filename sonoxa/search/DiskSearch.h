#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "sonoxa/search/DiskWalk.h"

namespace sonoxa {

class PluginTable;
class SearchHost;

// Runs the pumping of the window's calls until done() holds or the time is up.
using WaitPumping =
    std::function<void(const std::function<bool()>& done, std::chrono::milliseconds)>;

// Disk searches, each a walk on a thread of its own. A stop asks the walk to end and waits a
// while; a thread still held up in a slow call then is let go and joined later, so a new
// search never waits for it. Owned by the GUI thread.
class DiskSearch {
  public:
    DiskSearch(const PluginTable& plugins, SearchHost& host);
    // Stops and joins every walk; the host's calls must no longer wait for the GUI thread.
    ~DiskSearch();
    DiskSearch(const DiskSearch&) = delete;
    DiskSearch& operator=(const DiskSearch&) = delete;

    // Starts a walk; the number the host's calls name it by.
    int start(SearchRequest request);
    // Asks the walk to stop and waits for its thread up to `wait`, pumping; true when it
    // ended in time.
    bool stop(const WaitPumping& waitPumping, std::chrono::milliseconds wait);
    // Stops every walk, this one and those let go, and waits for their threads, pumping.
    void stopAndJoin(const WaitPumping& waitPumping);

  private:
    struct Walk {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> stop;
        std::shared_ptr<std::atomic<bool>> done;
    };
    // Joins the walks whose threads have ended.
    void reap();

    const PluginTable& plugins_;
    SearchHost& host_;
    std::optional<Walk> current_;
    std::vector<Walk> letGo_;
    int nextWalk_ = 1;
};

}  // namespace sonoxa
