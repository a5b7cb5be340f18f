/*
 * Runs one packAlbum() at a time on a worker thread; thread_ stays joinable from start() until
 * poll() or stopAndJoin() joins it, and that alone counts as running.
 */
#include "sonoxa/convert/AlbumBuild.h"

#include <system_error>

namespace sonoxa {

AlbumBuild::~AlbumBuild() {
    stopAndJoin();
}

bool AlbumBuild::start(AlbumJob job) {
    if (running()) {
        return false;
    }
    // Cleared before the thread exists, so a flag left by the last build cannot stop or finish
    // this one.
    stop_.store(false);
    done_.store(false);
    try {
        thread_ = std::thread([this, owned = std::move(job)] {
            outcome_ = packAlbum(owned, stop_);
            done_.store(true);
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

std::optional<AlbumOutcome> AlbumBuild::poll() {
    if (!running() || !done_.load()) {
        return std::nullopt;
    }
    thread_.join();
    return outcome_;
}

void AlbumBuild::stopAndJoin() {
    stop_.store(true);
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace sonoxa
