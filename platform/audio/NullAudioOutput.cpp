/*
 * Stands in for a sound card: write() waits as a full device would, adds the sound's length to
 * written_ and lets the clock run up to it. open() must come before write(), as it checks the rate
 * and frame size that write() divides by.
 */
#include "platform/audio/NullAudioOutput.h"

#include <fcntl.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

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
    written_ = 0.0;
    paused_ = false;
    played_.run(false);
    played_.set(0.0);
    played_.extendLimit(0.0);
}

void NullAudioOutput::write(std::span<const std::uint8_t> pcm) {
    // A paused device takes nothing; the writer pauses before writing.
    while (!paused_ && played_.now() < written_ - kBufferSeconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (capture_) {
        const auto heard = withVolume(pcm, format_);
        writeAll(capture_.get(), std::as_bytes(heard));
    }
    // Whole frames only: 17640 bytes in 4-byte frames at 44100 Hz add 4410 frames, or 0.1 seconds.
    written_ +=
        static_cast<double>(pcm.size() / static_cast<std::size_t>(format_.bytesPerFrame())) /
        format_.sampleRate;
    played_.extendLimit(written_);
    played_.run(!paused_);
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
