/*
 * Plays one file as a series of sessions, each with a video and an audio thread working through
 * shared_. Starting from stopped or ended, and seeking during play or pause, begin a new session,
 * while pausing and resuming only change the running one. Old threads are joined before the shared
 * state is set up again, so two sessions never overlap.
 */
#include "qajtools/player/MediaPlayback.h"

#include <algorithm>
#include <functional>
#include <system_error>

#include "qajtools/player/AudioWorker.h"
#include "qajtools/player/VideoWorker.h"

namespace qaj {

MediaPlayback::~MediaPlayback() {
    endSession();
}

void MediaPlayback::load(const std::filesystem::path& file) {
    // Joins the old workers first; one still running could report its duration after forgetMedia
    // has cleared it.
    stop();
    shared_.forgetMedia();
    file_ = file;
}

void MediaPlayback::play() {
    if (file_.empty()) {
        return;
    }
    // The workers set the end in shared_ and state_ still says Playing then, so this is tested
    // before state_.
    if (shared_.ended()) {
        startSession(0.0, false);
    } else if (state_ == State::Paused) {
        shared_.setPaused(false);
        state_ = State::Playing;
    } else if (state_ == State::Stopped) {
        // The clock holds the start position here: 0 after a stop, or the target of a seek made
        // while stopped.
        startSession(shared_.clock().now(), false);
    }
}

void MediaPlayback::pause() {
    if (state_ == State::Playing && !shared_.ended()) {
        shared_.setPaused(true);
        state_ = State::Paused;
    }
}

void MediaPlayback::stop() {
    endSession();
    shared_.reset(0.0);
    state_ = State::Stopped;
}

void MediaPlayback::seek(double seconds) {
    // Any double reaches the decoders as a time they can convert to a timestamp.
    constexpr double kLongest = 1e7;
    const double duration = shared_.duration();
    // In a 60 s file 90 becomes 60 and -5 becomes 0; NaN fails the comparison and also becomes 0.
    const double target =
        seconds > 0.0 ? std::min(seconds, duration > 0.0 ? duration : kLongest) : 0.0;
    if (state_ != State::Stopped && !shared_.ended()) {
        startSession(target, state_ == State::Paused);
    } else {
        // stop puts the clock at 0, so the target is set after it, for the next play to start
        // from.
        stop();
        shared_.clock().set(target);
    }
}

void MediaPlayback::setVolume(int percent) {
    shared_.volume().store(std::clamp(percent, 0, 100));
}

double MediaPlayback::position() const {
    return shared_.clock().now();
}

void MediaPlayback::startSession(double from, bool paused) {
    endSession();
    shared_.beginSession(from, paused);
    state_ = paused ? State::Paused : State::Playing;
    // A pipe or device would keep a worker waiting in its open for ever, and stop() with it.
    std::error_code error;
    if (std::filesystem::is_regular_file(file_, error)) {
        video_ = std::thread(runVideoWorker, std::ref(shared_), file_, from);
        audio_ = std::thread(runAudioWorker, std::ref(shared_), file_, from);
    }
}

void MediaPlayback::endSession() {
    // Must come before the joins: it wakes workers that sleep or wait in a pause, which would
    // otherwise not return. The request stands until beginSession clears it.
    shared_.requestQuit();
    if (video_.joinable()) {
        video_.join();
    }
    if (audio_.joinable()) {
        audio_.join();
    }
}

}  // namespace qaj
