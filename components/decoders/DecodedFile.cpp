/*
 * Turns one audio file into a pull stream of 16-bit PCM, with positions reckoned as shares of the
 * file's size. The constructor settles format and bit rate with a short-lived probe, then opens
 * the track and decodes a first block. Reading drains that block and fetches the next through
 * refill(). Seeking, reading and the position queries share the pending block and the end flag, so
 * both must change together.
 */
#include "components/decoders/DecodedFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "components/decoders/TrackLength.h"
#include "platform/media/FfmpegSupport.h"
#include "platform/media/MediaError.h"
#include "platform/text/AsciiText.h"

namespace decoders {

namespace {

using platform::media::MediaError;

std::int32_t clampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

DecodedFile::DecodedFile(const std::filesystem::path& file)
    : file_(file), fileSize_(static_cast<std::int64_t>(std::filesystem::file_size(file))) {
    {
        platform::media::ffmpeg::StreamDecoder probe(file, AVMEDIA_TYPE_AUDIO, "sound track");
        const AVCodecParameters& source = *probe.stream().codecpar;
        if (source.sample_rate <= 0 || source.ch_layout.nb_channels <= 0) {
            throw MediaError("the sound track of " + platform::media::ffmpeg::quoted(file) +
                             " has no sample rate or channels");
        }
        // The output side plays one or two channels: more are mixed down.
        format_ = {source.sample_rate, std::min(source.ch_layout.nb_channels, 2), 16};
        // The track's own rate comes first, then the container's, then an average: 4,000,000 bytes
        // over 200 s give 160,000 bits/s.
        bitRate_ = source.bit_rate > 0 ? source.bit_rate : probe.format().bit_rate;
        const double declared = probe.durationSeconds();
        if (bitRate_ <= 0 && declared > 0.0) {
            bitRate_ = static_cast<std::int64_t>(static_cast<double>(fileSize_) * 8.0 / declared);
        }
    }
    track_ = std::make_unique<platform::media::AudioTrackDecoder>(file_, format_);
    // The block decoded here stays pending, so the first read starts with it and nothing is lost.
    if (!refill()) {
        throw MediaError(platform::media::ffmpeg::quoted(file) + " holds no sound");
    }
}

// An empty block from the track means the end; after that the track isn't asked again until a seek
// clears the flag.
bool DecodedFile::refill() {
    while (pending_.empty() && !ended_) {
        pending_ = track_->next();
        ended_ = pending_.empty();
    }
    return !pending_.empty();
}

std::int32_t DecodedFile::read(std::uint8_t* buffer, std::int32_t size) {
    std::size_t copied = 0;
    const auto wanted = static_cast<std::size_t>(std::max(size, 0));
    try {
        while (copied < wanted && refill()) {
            const std::size_t n = std::min(wanted - copied, pending_.size());
            std::memcpy(buffer + copied, pending_.data(), n);
            pending_ = pending_.subspan(n);
            copied += n;
        }
    } catch (const MediaError&) {
        // Bytes copied before the error are still returned, and the next read gives 0.
        ended_ = true;  // a read error of the file ends the stream
        pending_ = {};
    }
    return static_cast<std::int32_t>(copied);
}

double DecodedFile::length() const {
    if (!length_) {
        // A probe of its own, because measuring may consume packets and must not move the track
        // being played.
        platform::media::ffmpeg::StreamDecoder probe(file_, AVMEDIA_TYPE_AUDIO, "sound track");
        length_ = trackLengthSeconds(probe);
    }
    return *length_;
}

// The track has decoded up to the end of what is still pending.
double DecodedFile::positionSeconds() const {
    if (ended_) {
        return length();
    }
    // At 44100 Hz in stereo, 17640 pending bytes are 4410 frames, so the listener is 0.1 s behind
    // the decoder.
    const double pendingSeconds =
        static_cast<double>(pending_.size()) / format_.bytesPerFrame() / format_.sampleRate;
    const double at = track_->positionSeconds() - pendingSeconds;
    // At the start this answers without length(), which may have to scan the file.
    return at <= 0.0 ? 0.0 : std::min(at, length());
}

// Our demuxer hands out sound, not bytes of the file: a position is the same share of the
// file as of the song's length.
std::int64_t DecodedFile::position() const {
    const double at = positionSeconds();
    if (at <= 0.0 && !ended_) {
        return 0;
    }
    if (length() <= 0.0) {
        return ended_ ? fileSize_ : 0;
    }
    // 50 s into a 200 s song of 4,000,000 bytes gives 1,000,000.
    return std::llround(at / length() * static_cast<double>(fileSize_));
}

std::int32_t DecodedFile::seek(std::int32_t offset, std::int32_t origin) {
    std::int64_t base = 0;
    if (origin == 1) {
        base = position();
    } else if (origin == 2) {
        base = fileSize_;
    } else if (origin != 0) {
        return clampToInt32(position());
    }
    const std::int64_t target = std::clamp<std::int64_t>(base + offset, 0, fileSize_);
    // A plain query of the position must keep the pending sound, which the steps below discard.
    if (origin == 1 && offset == 0) {
        return clampToInt32(target);
    }
    // The pending block belongs to the old place; a target at the file's end needs no track seek,
    // only the flag.
    pending_ = {};
    ended_ = target >= fileSize_;
    if (!ended_) {
        try {
            const double seconds = target == 0 ? 0.0
                                               : static_cast<double>(target) /
                                                     static_cast<double>(fileSize_) * length();
            track_->seek(seconds);
        } catch (const MediaError&) {
            ended_ = true;
        }
    }
    // Worked out afresh, so the caller learns where the track landed, or the file's size if the
    // seek failed.
    return clampToInt32(position());
}

std::int32_t DecodedFile::info(std::int32_t index) const {
    switch (index) {
        case 0:
            return format_.sampleRate;
        case 1:
            return format_.channels;
        case 2:
            return format_.bitsPerSample;
        case 3:
            // The song list multiplies an avi's rate by 100000 before showing it.
            if (platform::sameIgnoringAsciiCase(file_.extension().string(), ".avi")) {
                return clampToInt32(bitRate_ / 100000);
            }
            return clampToInt32(bitRate_);
        case 4:
            return clampToInt32(std::llround(positionSeconds() * 1000.0));
        case 5:
            return clampToInt32(std::llround(length() * 1000.0));
        default:
            return 0;
    }
}

}  // namespace decoders
