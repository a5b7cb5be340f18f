/*
 * Keeps the state that a playback's GUI thread and two workers share. Workers wait in sleep,
 * waitWhilePaused and waitForPictureWork, where false tells them to leave; requestQuit and
 * setPaused wake them. Their reports of pictures, sound and finished streams decide when the clock
 * starts and when the media has ended. beginSession clears the quit request and the finished
 * flags, so the previous session's workers must be gone before it is called.
 */
#include "qajtools/player/PlaybackShared.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace qaj {

namespace {

constexpr double kNoLimit = std::numeric_limits<double>::infinity();

}  // namespace

void PlaybackShared::beginSession(double from, bool paused) {
    const std::lock_guard lock(mutex_);
    quit_ = false;
    paused_ = paused;
    clockStarted_ = false;
    soundPlaying_ = false;
    videoFinished_ = false;
    audioFinished_ = false;
    ended_ = false;
    // picture_ and started_ are left as they are, so after a seek the old picture stays up until
    // the new session publishes one.
    pictureInSession_ = false;
    clock_.run(false);
    clock_.set(from);
    clock_.extendLimit(kNoLimit);
}

void PlaybackShared::requestQuit() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
}

void PlaybackShared::setPaused(bool paused) {
    {
        const std::lock_guard lock(mutex_);
        paused_ = paused;
        // Resuming before the clock has started leaves it stopped; startClockWhenReady runs it
        // later.
        clock_.run(!paused && clockStarted_);
    }
    wake_.notify_all();
}

void PlaybackShared::reset(double position) {
    const std::lock_guard lock(mutex_);
    started_ = false;
    ended_ = false;
    picture_.reset();
    // The serial moves on although the picture is gone, so a view that polls it notices the
    // change.
    ++pictureSerial_;
    clock_.run(false);
    clock_.set(position);
}

void PlaybackShared::forgetMedia() {
    const std::lock_guard lock(mutex_);
    duration_ = 0.0;
    displayAspect_ = 0.0;
}

bool PlaybackShared::started() const {
    const std::lock_guard lock(mutex_);
    return started_;
}

bool PlaybackShared::ended() const {
    const std::lock_guard lock(mutex_);
    return ended_;
}

double PlaybackShared::duration() const {
    const std::lock_guard lock(mutex_);
    return duration_;
}

double PlaybackShared::displayAspect() const {
    const std::lock_guard lock(mutex_);
    return displayAspect_;
}

PlaybackShared::Picture PlaybackShared::picture() const {
    const std::lock_guard lock(mutex_);
    return picture_;
}

std::uint64_t PlaybackShared::pictureSerial() const {
    const std::lock_guard lock(mutex_);
    return pictureSerial_;
}

bool PlaybackShared::quitRequested() const {
    const std::lock_guard lock(mutex_);
    return quit_;
}

bool PlaybackShared::paused() const {
    const std::lock_guard lock(mutex_);
    return paused_;
}

bool PlaybackShared::sleep(std::chrono::milliseconds time) {
    std::unique_lock lock(mutex_);
    // The wait yields the value of quit_, hence the negation. A wake-up from setPaused does not
    // satisfy the condition, so only a quit cuts the sleep short.
    return !wake_.wait_for(lock, time, [this] { return quit_; });
}

bool PlaybackShared::waitWhilePaused() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return quit_ || !paused_; });
    return !quit_;
}

bool PlaybackShared::waitForPictureWork() {
    std::unique_lock lock(mutex_);
    // A paused session may still produce its first picture, so a seek during a pause shows the
    // frame at the target. After that the worker blocks until play resumes or the session ends.
    wake_.wait(lock, [this] { return quit_ || !paused_ || !pictureInSession_; });
    return !quit_;
}

void PlaybackShared::noteDuration(double seconds) {
    const std::lock_guard lock(mutex_);
    // Both workers report a length and the longer one stays: 60.0 and 60.5 give 60.5 in either
    // order.
    duration_ = std::max(duration_, seconds);
}

void PlaybackShared::noteDisplayAspect(double aspect) {
    const std::lock_guard lock(mutex_);
    displayAspect_ = aspect;
}

void PlaybackShared::publishPicture(Picture picture) {
    const std::lock_guard lock(mutex_);
    picture_ = std::move(picture);
    ++pictureSerial_;
    pictureInSession_ = true;
    started_ = true;
    startClockWhenReady();
}

void PlaybackShared::soundPlaying() {
    const std::lock_guard lock(mutex_);
    soundPlaying_ = true;
    started_ = true;
    startClockWhenReady();
}

void PlaybackShared::videoFinished() {
    const std::lock_guard lock(mutex_);
    videoFinished_ = true;
    endWhenBothFinished();
}

void PlaybackShared::audioFinished() {
    const std::lock_guard lock(mutex_);
    audioFinished_ = true;
    // From here the pictures, if any, play against the steady clock alone.
    clock_.extendLimit(kNoLimit);
    startClockWhenReady();
    endWhenBothFinished();
}

// The clock waits for the first sound, or for the first picture when there is no sound, so
// the time spent opening the file is not skipped.
void PlaybackShared::startClockWhenReady() {
    // Callers hold mutex_. A picture that arrives while the audio worker is still opening the file
    // does not start the clock; the first sound or audioFinished does. If paused by then, the
    // clock is marked started but runs only on resume.
    if (!clockStarted_ && (soundPlaying_ || (audioFinished_ && pictureInSession_))) {
        clockStarted_ = true;
        clock_.run(!paused_);
    }
}

void PlaybackShared::endWhenBothFinished() {
    // Callers hold mutex_. Without started_, a file that neither worker could play would count as
    // ended; without the quit_ test, so would a session whose workers were told to leave.
    if (videoFinished_ && audioFinished_ && started_ && !ended_ && !quit_) {
        ended_ = true;
        clock_.run(false);
        // The last sound or picture may stop short of the stated length: a clock at 59.98 with a
        // duration of 60 ends at 60, and one already past it stays.
        clock_.set(std::max(clock_.now(), duration_));
    }
}

}  // namespace qaj
