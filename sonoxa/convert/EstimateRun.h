#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "sonoxa/convert/BatchEstimate.h"
#include "sonoxa/settings/Preferences.h"

namespace sonoxa {

class SongRows;

// A song's length in seconds as FFmpeg's demuxer reads it, so a song the preview is playing
// keeps playing; 0 for one it cannot read.
double songSeconds(const std::string& path);

// The Confirm information estimate of one batch, read on a thread of its own: opening thousands
// of songs for their lengths took long enough to freeze the window. Made, read and destroyed by
// one thread (the GUI thread), which polls it: the run's thread calls nothing outside it. That
// thread owns the lengths while it reads them and publishes how many songs it has read (an
// atomic) and the finished estimate (under resultGuard_); a stop is seen before each song.
class EstimateRun {
  public:
    using ReadSeconds = std::function<double(const std::string& path)>;

    // The rows' songs as they are now: later changes of the list are not seen.
    EstimateRun(const SongRows& rows, TargetType target, const Preferences& preferences,
                ReadSeconds readSeconds = songSeconds);
    EstimateRun(const EstimateRun&) = delete;
    EstimateRun& operator=(const EstimateRun&) = delete;

    // The texts known at once; the sizes and the time come with estimate().
    const BatchEstimate& described() const { return described_; }
    std::size_t songCount() const { return songs_.size(); }
    std::size_t songsRead() const { return read_.load(); }
    // Every text, once the last song is read; none before.
    std::optional<BatchEstimate> estimate() const;
    // Asks the run to end before its next song; destruction waits for it.
    void stop() { thread_.request_stop(); }

  private:
    void run(const std::stop_token& stop);

    const std::vector<std::string> songs_;
    const TargetType target_;
    const Preferences preferences_;
    const ReadSeconds readSeconds_;
    const BatchEstimate described_;
    std::atomic<std::size_t> read_{0};
    mutable std::mutex resultGuard_;
    std::optional<BatchEstimate> estimate_;  // guarded by resultGuard_
    // Last: it starts once the rest is made, and its end comes before the rest goes: the
    // destructor asks it to stop, which it sees before its next song, and waits for it.
    std::jthread thread_;
};

}  // namespace sonoxa
