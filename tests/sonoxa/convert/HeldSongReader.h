#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>

#include "sonoxa/convert/EstimateRun.h"

namespace sonoxatest {

// Reads songs' lengths for real, counting each song it is asked for, and holds the reading of
// the song numbered `holdAt` (from 1) until released. Any thread.
class HeldSongReader {
  public:
    explicit HeldSongReader(std::size_t holdAt) : holdAt_(holdAt) {}

    sonoxa::EstimateRun::ReadSeconds reader() {
        return [this](const std::string& path) { return read(path); };
    }
    bool waitUntilHeld(std::chrono::seconds limit) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [this] { return held_; });
    }
    void release() {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    std::size_t asked() {
        const std::lock_guard lock(mutex_);
        return asked_;
    }

  private:
    double read(const std::string& path) {
        {
            std::unique_lock lock(mutex_);
            if (++asked_ == holdAt_) {
                held_ = true;
                changed_.notify_all();
                changed_.wait(lock, [this] { return released_; });
            }
        }
        return sonoxa::songSeconds(path);
    }

    const std::size_t holdAt_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t asked_ = 0;  // guarded by mutex_
    bool held_ = false;      // guarded by mutex_
    bool released_ = false;  // guarded by mutex_
};

}  // namespace sonoxatest
