#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "platform/media/PcmFormat.h"
#include "platform/media/SpeakerGroup.h"

namespace platform::media {

// The rate and channels of the file's first sound track, and its bits: 24 for a track deeper
// than 16 bits (32-bit float included), else 16 (lossy tracks too); the speakers' mask of a
// track of more than two channels that names them. Throws MediaError.
PcmFormat soundFormatOf(const std::filesystem::path& file);

// Decodes the first audio stream of any file FFmpeg reads, resampled to one PCM format. Up to
// eight channels; as many as the source's more than two keep its layout, unmixed.
class AudioTrackDecoder {
  public:
    // Throws MediaError when the file cannot be opened or holds no sound track.
    AudioTrackDecoder(const std::filesystem::path& file, PcmFormat output);
    ~AudioTrackDecoder();
    AudioTrackDecoder(const AudioTrackDecoder&) = delete;
    AudioTrackDecoder& operator=(const AudioTrackDecoder&) = delete;

    // Where each channel next() hands out stands, in order: the source's layout when its
    // channels are kept, else FFmpeg's default layout for the output's count.
    std::vector<SpeakerGroup> speakerGroups() const;
    // Duration of the sound track in seconds, 0 when the container does not say.
    double durationSeconds() const;
    // The duration is a guess from the file size and bit rate, not what the file declares.
    bool durationIsEstimate() const;
    // Next stretch of interleaved PCM, valid until the next call; empty at the end.
    // Corrupt packets are skipped; a read error of the file throws MediaError.
    std::span<const std::uint8_t> next();
    // Moves to the sample at `seconds` from the start of the sound (0: as just opened): the
    // container's seek to a point before it, then decoding up to it. Past the end, the track
    // ends. A read error of the file throws MediaError.
    void seek(double seconds);
    // Time of the next sample next() hands out, in seconds from the start of the sound, from
    // the frames' timestamps; at the end, the end of the sound or where a seek went past it.
    double positionSeconds() const;
    // Seconds of sound decoded so far: handed out, or dropped on the way to a seek's target.
    double decodedSeconds() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::media
