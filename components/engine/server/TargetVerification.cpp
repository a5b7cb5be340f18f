#include "components/engine/server/TargetVerification.h"

#include <cstdint>

#include "platform/media/AudioTrackDecoder.h"
#include "platform/media/MediaError.h"

namespace xevo {

namespace {

using platform::media::MediaError;

// LAME's MPEG-1 frames; below 32 kHz MPEG-2 and 2.5 frames are half as long.
constexpr int kMpeg1Rate = 32000;
constexpr int kMpeg1FrameSamples = 1152;
// wmav2's frames: 2048 samples above 22050 Hz, 1024 down to 16001 Hz, 512 below.
constexpr int kWmaLongFrameSamples = 2048;
constexpr int kWmaLongFrameRate = 22050;
constexpr int kWmaShortFrameRate = 16000;
constexpr int kAc3FrameSamples = 1536;
constexpr int kAacFrameSamples = 1024;
constexpr int kOpusFrameSamples = 960;  // libopus's 20 ms at 48 kHz
constexpr int kVorbisLongBlock = 2048;  // libvorbis's long blocks at 44.1 and 48 kHz

bool keepsSamples(TargetType type) {
    return type == TargetType::Wav || type == TargetType::Flac || type == TargetType::Alac;
}

// The sound a target may lack at its end: a lossy encoder can drop part of its last frame.
std::int64_t allowedShortfall(TargetType type, int sampleRate) {
    switch (type) {
        case TargetType::Mp3:
            return sampleRate >= kMpeg1Rate ? kMpeg1FrameSamples : kMpeg1FrameSamples / 2;
        case TargetType::Wma:
            return sampleRate > kWmaLongFrameRate    ? kWmaLongFrameSamples
                   : sampleRate > kWmaShortFrameRate ? kWmaLongFrameSamples / 2
                                                     : kWmaLongFrameSamples / 4;
        case TargetType::Ra:
            return kAc3FrameSamples;
        case TargetType::Dac:
        case TargetType::Aac:
            return kAacFrameSamples;
        case TargetType::Opus:
            return kOpusFrameSamples;
        case TargetType::Vorbis:
            return kVorbisLongBlock;
        case TargetType::Wav:
        case TargetType::Flac:
        case TargetType::Alac:
            break;
    }
    return 0;
}

SoundTally decodedTally(const std::string& file, platform::media::PcmFormat format) {
    SoundTally decoded(format);
    try {
        platform::media::AudioTrackDecoder decoder(file, format);
        for (auto pcm = decoder.next(); !pcm.empty(); pcm = decoder.next()) {
            decoded.add(pcm);
        }
    } catch (const MediaError& error) {
        throw MediaError(std::string("the target does not decode: ") + error.what());
    }
    if (decoded.frames() == 0) {
        throw MediaError("the target does not decode: it holds no sound");
    }
    return decoded;
}

}  // namespace

void verifyTarget(const std::string& file, TargetType type, const SoundTally& fed) {
    const auto format = fed.format();
    const SoundTally decoded = decodedTally(file, format);
    const std::int64_t missing = fed.frames() - decoded.frames();
    if (missing > allowedShortfall(type, format.sampleRate)) {
        // Rounded up: a lossless target a few samples short is not "0 ms" short.
        const std::int64_t ms = (missing * 1000 + format.sampleRate - 1) / format.sampleRate;
        throw MediaError("the target is " + std::to_string(ms) + " ms shorter than its source");
    }
    if (keepsSamples(type) && (missing != 0 || decoded.hash() != fed.hash())) {
        throw MediaError("the target's samples differ from its source's");
    }
}

}  // namespace xevo
