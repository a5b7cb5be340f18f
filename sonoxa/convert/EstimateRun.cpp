/*
 * Copies the list's song paths on the caller's thread, then reads their lengths in order on the
 * run's own thread and turns them into the batch's estimate. The count of songs read grows
 * meanwhile, but estimate() stays empty until the whole result is stored. A run stopped before one
 * of its songs leaves it empty for good.
 */
#include "sonoxa/convert/EstimateRun.h"

#include <exception>
#include <utility>

#include "common/cue/CueDisc.h"
#include "platform/media/AudioTrackDecoder.h"
#include "sonoxa/songs/SongRows.h"

namespace sonoxa {

namespace {

std::vector<std::string> songPaths(const SongRows& rows) {
    std::vector<std::string> paths;
    paths.reserve(static_cast<std::size_t>(rows.rowCount()));
    for (int row = 0; row < rows.rowCount(); ++row) {
        paths.push_back(rows.songPath(row));
    }
    return paths;
}

}  // namespace

double songSeconds(const std::string& path) {
    if (cue::cueTrackRef(path)) {
        const auto opened = cue::openCueTrack(path, false);
        return opened.track ? opened.track->seconds() : 0.0;
    }
    try {
        return platform::media::AudioTrackDecoder(path, {}).durationSeconds();
    } catch (const std::exception&) {
        return 0;
    }
}

// described_ takes its count from songs_, so songs_ must stay declared before it.
EstimateRun::EstimateRun(const SongRows& rows, TargetType target, const Preferences& preferences,
                         ReadSeconds readSeconds)
    : songs_(songPaths(rows)),
      target_(target),
      preferences_(preferences),
      readSeconds_(std::move(readSeconds)),
      described_(describeBatch(songs_.size(), target, preferences)),
      thread_([this](const std::stop_token& stop) { run(stop); }) {}

std::optional<BatchEstimate> EstimateRun::estimate() const {
    const std::lock_guard lock(resultGuard_);
    return estimate_;
}

void EstimateRun::run(const std::stop_token& stop) {
    std::vector<double> durations;
    durations.reserve(songs_.size());
    for (const auto& song : songs_) {
        if (stop.stop_requested()) {
            return;
        }
        // A song that songSeconds cannot read still adds its 0, so durations[i] stays the length
        // of songs_[i].
        durations.push_back(readSeconds_(song));
        read_.store(durations.size());
    }
    // Reckoned before the lock is taken, so a poll of estimate() waits for no more than the move.
    BatchEstimate estimate = estimateBatch(songs_, target_, preferences_, durations);
    {
        const std::lock_guard lock(resultGuard_);
        estimate_ = std::move(estimate);
    }
}

}  // namespace sonoxa
