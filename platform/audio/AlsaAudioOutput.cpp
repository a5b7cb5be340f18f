/*
 * Plays PCM through a blocking ALSA stream and derives the played time from it: frames written,
 * less the delay the device reports. open() sets the format and zeroes the clock, and write() then
 * feeds whole frames and measures again. Pausing holds the stream in hardware where the device
 * can, and otherwise drops it and winds the frame count back to what was heard. With no stream
 * open, write, flush and pause do nothing.
 */
#include "platform/audio/AlsaAudioOutput.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/audio/AudioError.h"
#include "platform/audio/QuietAlsa.h"

namespace platform::audio {

namespace {

constexpr unsigned kLatencyMicroseconds = 100000;

}  // namespace

AlsaAudioOutput::~AlsaAudioOutput() {
    close();
}

void AlsaAudioOutput::open(const media::PcmFormat& format) {
    close();
    quietAlsa();
    // A device held by another program answers at once instead of making us wait for it;
    // writing then blocks to keep pace.
    int error = snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (error < 0) {
        pcm_ = nullptr;
        throw AudioError(std::string("cannot open the sound device: ") + snd_strerror(error));
    }
    snd_pcm_nonblock(pcm_, 0);
    const snd_pcm_format_t sampleFormat =
        format.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    // The 1 lets ALSA resample in software when the card lacks this rate.
    error = snd_pcm_set_params(pcm_, sampleFormat, SND_PCM_ACCESS_RW_INTERLEAVED,
                               static_cast<unsigned>(format.channels),
                               static_cast<unsigned>(format.sampleRate), 1, kLatencyMicroseconds);
    if (error < 0) {
        close();
        throw AudioError(std::string("the sound device refuses the format: ") +
                         snd_strerror(error));
    }
    snd_pcm_hw_params_t* params = nullptr;
    snd_pcm_hw_params_alloca(&params);
    hardwarePause_ =
        snd_pcm_hw_params_current(pcm_, params) == 0 && snd_pcm_hw_params_can_pause(params) == 1;
    snd_pcm_uframes_t bufferFrames = 0;
    snd_pcm_uframes_t periodFrames = 0;
    // Zero marks an unknown period and selects the fallback in periodSeconds().
    periodFrames_ = snd_pcm_get_params(pcm_, &bufferFrames, &periodFrames) == 0
                        ? static_cast<std::int64_t>(periodFrames)
                        : 0;
    format_ = format;
    writtenFrames_ = 0;
    played_.run(false);
    played_.set(0.0);
    played_.extendLimit(0.0);
}

void AlsaAudioOutput::write(std::span<const std::uint8_t> pcm) {
    if (pcm_ == nullptr) {
        return;
    }
    const std::span<const std::uint8_t> sound = withVolume(pcm, format_);
    const auto frameBytes = static_cast<std::size_t>(format_.bytesPerFrame());
    std::size_t done = 0;
    // A call may take fewer frames than offered, so the loop resumes at done. A trailing partial
    // frame is left out: of 10 bytes at 4 per frame, 8 are written.
    while (done + frameBytes <= sound.size()) {
        const auto frames = static_cast<snd_pcm_uframes_t>((sound.size() - done) / frameBytes);
        const snd_pcm_sframes_t written = snd_pcm_writei(pcm_, sound.data() + done, frames);
        if (written < 0) {
            // Underruns (-EPIPE) and suspends (-ESTRPIPE) are recovered; anything else ends
            // this stretch rather than spinning on a device that has gone.
            if (snd_pcm_recover(pcm_, static_cast<int>(written), 1) < 0) {
                break;
            }
            // done has not moved, so the same frames are offered again.
            continue;
        }
        done += static_cast<std::size_t>(written) * frameBytes;
        writtenFrames_ += written;
    }
    measure();
}

void AlsaAudioOutput::measure() {
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_delay(pcm_, &delay) < 0) {
        delay = 0;
    }
    const double rate = format_.sampleRate;
    // The clamp keeps the heard count between zero and what was written, whatever delay is
    // reported. At 44100 Hz, 44100 frames written and a delay of 4410 give 39690 heard, or 0.9 s,
    // with the limit at 1.0 s.
    const std::int64_t heard = writtenFrames_ - std::clamp<std::int64_t>(delay, 0, writtenFrames_);
    played_.set(static_cast<double>(heard) / rate);
    played_.extendLimit(static_cast<double>(writtenFrames_) / rate);
    played_.run(snd_pcm_state(pcm_) == SND_PCM_STATE_RUNNING);
}

// A device that does not say wakes as often as its latency is split by ALSA's default, in four.
double AlsaAudioOutput::periodSeconds() const {
    // 1024 frames at 44100 Hz are about 23 ms; the fallback is 25 ms.
    return periodFrames_ > 0 ? static_cast<double>(periodFrames_) / format_.sampleRate
                             : kLatencyMicroseconds / 4 * 1e-6;
}

double AlsaAudioOutput::playedSeconds() const {
    return played_.now();
}

void AlsaAudioOutput::flush() {
    // A sound too short to reach ALSA's start threshold stays PREPARED; a stream already running
    // is left alone.
    if (pcm_ != nullptr && writtenFrames_ > 0 && snd_pcm_state(pcm_) == SND_PCM_STATE_PREPARED) {
        snd_pcm_start(pcm_);
        measure();
    }
}

void AlsaAudioOutput::pause(bool paused) {
    if (pcm_ == nullptr) {
        return;
    }
    if (paused) {
        // Measured while the queue is still there, since dropping it clears the delay.
        measure();
        played_.run(false);
        if (hardwarePause_ && snd_pcm_state(pcm_) == SND_PCM_STATE_RUNNING) {
            snd_pcm_pause(pcm_, 1);
        } else if (!hardwarePause_) {
            // Without a pause the device drops what it holds; the clock goes on from what
            // was heard.
            snd_pcm_drop(pcm_);
            writtenFrames_ = static_cast<std::int64_t>(played_.now() * format_.sampleRate);
            played_.extendLimit(played_.now());
        }
    } else if (hardwarePause_ && snd_pcm_state(pcm_) == SND_PCM_STATE_PAUSED) {
        snd_pcm_pause(pcm_, 0);
        measure();
    } else if (!hardwarePause_) {
        // After a drop the stream must be prepared again before it takes frames.
        snd_pcm_prepare(pcm_);
    }
}

void AlsaAudioOutput::close() {
    if (pcm_ != nullptr) {
        snd_pcm_drop(pcm_);
        snd_pcm_close(pcm_);
        pcm_ = nullptr;
    }
    played_.run(false);
}

}  // namespace platform::audio
