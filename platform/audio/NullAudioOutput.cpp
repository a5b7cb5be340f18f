#include "platform/audio/NullAudioOutput.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/audio/AudioError.h"

namespace platform::audio {

namespace {

// As much sound as the ALSA output holds ahead of what is heard, so a busy writer gets the
// same slack.
constexpr double kBufferSeconds = 0.1;

}  // namespace

void NullAudioOutput::captureTo(const std::filesystem::path& file) {
    // O_NOFOLLOW refuses a symbolic link as the last part of the path; mode 0600 counts only when
    // the file is created.
    UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd) {
        std::string message = "cannot keep the sound in '";
        message.append(file.string()).append("': ").append(std::strerror(errno));
        throw AudioError(message);
    }
    capture_ = std::move(fd);
}

void NullAudioOutput::open(const media::PcmFormat& format) {
    if (format.sampleRate <= 0 || format.bytesPerFrame() <= 0) {
        throw AudioError("the sound format is not playable");
    }
    format_ = format;
    {
        const std::lock_guard lock(waitGuard_);
        interrupted_ = false;
    }
    written_ = 0.0;
    paused_ = false;
    played_.run(false);
    played_.set(0.0);
    played_.extendLimit(0.0);
}

// Holds at most its buffer, as a sound card does; a write waits once for room for all of it (a
// poll every few milliseconds cost more than decoding the sound).
bool NullAudioOutput::waitForRoom(double seconds) {
    const double heldAfter = std::max(kBufferSeconds - seconds, 0.0);
    std::unique_lock lock(waitGuard_);
    // A paused device takes nothing; the writer pauses before writing.
    for (double early = 0.0;
         !interrupted_ && !paused_ && (early = written_ - heldAfter - played_.now()) > 0.0;) {
        woken_.wait_for(lock, time_.steadyWait(early));
    }
    return !interrupted_;
}

void NullAudioOutput::write(std::span<const std::uint8_t> pcm) {
    const double seconds =
        static_cast<double>(pcm.size() / static_cast<std::size_t>(format_.bytesPerFrame())) /
        format_.sampleRate;
    if (!waitForRoom(seconds)) {
        return;
    }
    if (capture_) {
        const auto heard = withVolume(pcm, format_);
        writeAll(capture_.get(), std::as_bytes(heard));
    }
    written_ += seconds;
    played_.extendLimit(written_);
    played_.run(!paused_);
}

// Two periods to a buffer: one is taken while the other plays, so the clock never waits for
// the writer to wake.
double NullAudioOutput::periodSeconds() const {
    return kBufferSeconds / 2;
}

void NullAudioOutput::interrupt() {
    const std::lock_guard lock(waitGuard_);
    interrupted_ = true;
    woken_.notify_all();
}

double NullAudioOutput::playedSeconds() const {
    return played_.now();
}

// Nothing to start: write() already set the clock running unless paused.
void NullAudioOutput::flush() {}

void NullAudioOutput::pause(bool paused) {
    paused_ = paused;
    played_.run(!paused && written_ > 0.0);
}

void NullAudioOutput::close() {
    played_.run(false);
}

}  // namespace platform::audio
