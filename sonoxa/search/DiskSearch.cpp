/*
 * Runs each disk walk on its own thread and manages the threads' ends through two shared flags:
 * one asks the walk to stop, the other reports that it is over. At most one walk is current;
 * replaced or slow ones move to a let-go list, joined by a later start or by the final stop.
 */
#include "sonoxa/search/DiskSearch.h"

#include "sonoxa/search/SearchHost.h"

namespace sonoxa {

namespace {

constexpr auto kJoinPatience = std::chrono::hours(1);

}  // namespace

DiskSearch::DiskSearch(const PluginTable& plugins, SearchHost& host)
    : plugins_(plugins), host_(host) {}

DiskSearch::~DiskSearch() {
    // This wait returns at once, so the joins block without pumping.
    stopAndJoin([](const std::function<bool()>&, std::chrono::milliseconds) {});
}

int DiskSearch::start(SearchRequest request) {
    reap();
    if (current_) {
        // The previous walk: still running only if nobody stopped it, which the window's busy
        // test prevents; let it go like a stopped one.
        current_->stop->store(true);
        letGo_.push_back(std::move(*current_));
        current_.reset();
    }
    const int walk = nextWalk_++;
    Walk w{
        {}, std::make_shared<std::atomic<bool>>(false), std::make_shared<std::atomic<bool>>(false)};
    // The thread holds its own copies of the flag pointers, so its Walk can move between owners.
    // It also uses this object, which must therefore outlive it.
    w.thread =
        std::thread([this, walk, request = std::move(request), stop = w.stop, done = w.done] {
            // A stopped walk sends neither the final 100 nor the finish.
            if (walkForSongs(request, plugins_, walk, host_, *stop)) {
                host_.searchProgress(walk, 100);
                host_.searchFinished(walk);
            }
            done->store(true);
        });
    current_ = std::move(w);
    return walk;
}

bool DiskSearch::stop(const WaitPumping& waitPumping, std::chrono::milliseconds wait) {
    if (!current_) {
        return true;
    }
    current_->stop->store(true);
    const auto done = current_->done;
    waitPumping([&] { return done->load(); }, wait);
    const bool ended = done->load();
    if (ended) {
        current_->thread.join();
    } else {
        letGo_.push_back(std::move(*current_));
    }
    current_.reset();
    return ended;
}

void DiskSearch::stopAndJoin(const WaitPumping& waitPumping) {
    if (current_) {
        letGo_.push_back(std::move(*current_));
        current_.reset();
    }
    // Every flag is set before the first join, so the walks wind down together.
    for (auto& walk : letGo_) {
        walk.stop->store(true);
    }
    for (auto& walk : letGo_) {
        const auto done = walk.done;
        waitPumping([&] { return done->load(); }, kJoinPatience);
        walk.thread.join();
    }
    letGo_.clear();
}

void DiskSearch::reap() {
    std::erase_if(letGo_, [](Walk& walk) {
        if (!walk.done->load()) {
            return false;
        }
        walk.thread.join();
        return true;
    });
}

}  // namespace sonoxa
