#include "components/decoders/DecodedFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/ini/AsciiText.h"
#include "platform/media/FfmpegSupport.h"
#include "platform/media/MediaError.h"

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
        duration_ = probe.durationSeconds();
        bitRate_ = source.bit_rate > 0 ? source.bit_rate : probe.format().bit_rate;
    }
    if (bitRate_ <= 0 && duration_ > 0.0) {
        bitRate_ = static_cast<std::int64_t>(static_cast<double>(fileSize_) * 8.0 / duration_);
    }
    rewind();
    if (!refill()) {
        throw MediaError(platform::media::ffmpeg::quoted(file) + " holds no sound");
    }
}

void DecodedFile::rewind() {
    track_.reset();  // one demuxer open at a time
    track_ = std::make_unique<platform::media::AudioTrackDecoder>(file_, format_);
    pending_ = {};
    bytesHandedOut_ = 0;
    ended_ = false;
}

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
            if (buffer != nullptr) {
                std::memcpy(buffer + copied, pending_.data(), n);
            }
            pending_ = pending_.subspan(n);
            copied += n;
        }
    } catch (const MediaError&) {
        ended_ = true;  // a read error of the file ends the stream
        pending_ = {};
    }
    bytesHandedOut_ += static_cast<std::int64_t>(copied);
    return static_cast<std::int32_t>(copied);
}

// Our demuxer hands out sound, not bytes of the file: a position maps to the same share of the
// sound as of the encoded file, which is exact for constant bit rates and close otherwise.
std::int64_t DecodedFile::position() const {
    if (ended_ && pending_.empty()) {
        return fileSize_;
    }
    const double bytesPerSecond = static_cast<double>(format_.sampleRate * format_.bytesPerFrame());
    if (duration_ <= 0.0) {
        return 0;
    }
    const double share = static_cast<double>(bytesHandedOut_) / bytesPerSecond / duration_;
    return std::min(fileSize_, static_cast<std::int64_t>(share * static_cast<double>(fileSize_)));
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
    if (origin == 1 && offset == 0) {
        return clampToInt32(target);
    }
    if (target >= fileSize_) {
        ended_ = true;
        pending_ = {};
        return clampToInt32(fileSize_);
    }
    try {
        rewind();
        const double seconds = duration_ * static_cast<double>(target) /
                               static_cast<double>(std::max<std::int64_t>(fileSize_, 1));
        auto skip =
            static_cast<std::int64_t>(seconds * format_.sampleRate) * format_.bytesPerFrame();
        constexpr std::int32_t kChunk = 1 << 20;
        while (skip > 0) {
            const std::int32_t n =
                read(nullptr, static_cast<std::int32_t>(std::min<std::int64_t>(skip, kChunk)));
            if (n == 0) {
                break;
            }
            skip -= n;
        }
    } catch (const MediaError&) {
        ended_ = true;
        pending_ = {};
    }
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
        default:
            return 0;
    }
}

}  // namespace decoders
