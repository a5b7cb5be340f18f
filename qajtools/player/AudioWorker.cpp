#include "qajtools/player/AudioWorker.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>

#include "platform/audio/AudioOutputFactory.h"
#include "platform/media/AudioTrackDecoder.h"
#include "qajtools/player/PlaybackShared.h"

namespace qaj {

namespace {

using platform::audio::AudioOutput;
using platform::media::AudioTrackDecoder;
using platform::media::PcmFormat;

constexpr PcmFormat kFormat{48000, 2, 16};
constexpr std::size_t kFrameBytes = 4;  // 2 channels of 16 bits
// Written in short pieces so a pause or a stop is heard at once.
constexpr std::size_t kPieceFrames = kFormat.sampleRate / 50;
constexpr std::chrono::milliseconds kDrainTick{10};
constexpr int kStalledTicks = 50;
// The device's count of frames and ours may differ in the last digits.
constexpr double kEndSlack = 0.001;

class SoundPlayer {
  public:
    SoundPlayer(PlaybackShared& shared, double from)
        : shared_(shared), from_(from), output_(platform::audio::openAudioOutput(kFormat)) {}
    ~SoundPlayer() { output_->close(); }
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // false when the session is to end.
    bool play(std::span<const std::uint8_t> pcm) {
        const std::size_t pieceBytes = kPieceFrames * kFrameBytes;
        for (std::size_t at = 0; at < pcm.size(); at += pieceBytes) {
            if (!holdWhilePaused()) {
                return false;
            }
            const auto piece = pcm.subspan(at, std::min(pieceBytes, pcm.size() - at));
            const auto level = static_cast<std::uint16_t>(shared_.volume().load() * 65535 / 100);
            output_->setVolume(level, level);
            output_->write(piece);
            written_ += static_cast<double>(piece.size() / kFrameBytes) / kFormat.sampleRate;
            shared_.soundPlaying();
            followSound();
        }
        return true;
    }

    // Lets what is queued be heard, so the clock reaches the end of the sound. A device that
    // stops playing is not waited for.
    void drain() {
        output_->flush();
        double heard = output_->playedSeconds();
        int stalledTicks = 0;
        while (heard < written_ - kEndSlack && stalledTicks < kStalledTicks && holdWhilePaused()) {
            followSound();
            if (!shared_.sleep(kDrainTick)) {
                return;
            }
            const double now = output_->playedSeconds();
            stalledTicks = now > heard ? 0 : stalledTicks + 1;
            heard = now;
        }
        followSound();
    }

  private:
    bool holdWhilePaused() {
        if (!shared_.paused()) {
            return !shared_.quitRequested();
        }
        output_->pause(true);
        const bool goOn = shared_.waitWhilePaused();
        output_->pause(false);
        return goOn;
    }
    // Between writes the clock runs on by itself, but never past the sound handed out: a
    // starved writer must not let it run ahead and then step back.
    void followSound() {
        shared_.clock().set(from_ + output_->playedSeconds());
        shared_.clock().extendLimit(from_ + written_);
    }

    PlaybackShared& shared_;
    double from_;
    std::unique_ptr<AudioOutput> output_;
    double written_ = 0.0;
};

// The part of a decoded stretch that lies at or after `from`.
std::span<const std::uint8_t> fromTime(std::span<const std::uint8_t> pcm, double pcmEnd,
                                       double from) {
    const std::size_t frames = pcm.size() / kFrameBytes;
    const double start = pcmEnd - static_cast<double>(frames) / kFormat.sampleRate;
    if (start >= from) {
        return pcm;
    }
    const auto skip =
        std::min(frames, static_cast<std::size_t>((from - start) * kFormat.sampleRate));
    return pcm.subspan(skip * kFrameBytes);
}

void play(PlaybackShared& shared, AudioTrackDecoder& decoder, double from) {
    SoundPlayer player(shared, from);
    for (std::span<const std::uint8_t> pcm = decoder.next(); !pcm.empty(); pcm = decoder.next()) {
        if (shared.quitRequested() || !player.play(fromTime(pcm, decoder.decodedSeconds(), from))) {
            return;
        }
    }
    player.drain();
}

}  // namespace

void runAudioWorker(PlaybackShared& shared, const std::filesystem::path& file, double from) {
    try {
        AudioTrackDecoder decoder(file, kFormat);
        shared.noteDuration(decoder.durationSeconds());
        play(shared, decoder, from);
    } catch (const std::exception&) {
        // No sound track, or an unreadable one: the pictures play against the steady clock.
    }
    shared.audioFinished();
}

}  // namespace qaj
