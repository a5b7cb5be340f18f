#include "sonoxa/settings/TargetBitRate.h"

#include <algorithm>
#include <array>
#include <span>

#include "sonoxa/settings/OptionPages.h"

namespace sonoxa {

namespace {

// Published averages over music: libvorbis's at q -1 ... 10 and LAME's at -V 0 ... 9, for
// 44.1 kHz stereo.
constexpr std::array<int, 12> kVorbisRates = {45,  64,  80,  96,  112, 128,
                                              160, 192, 224, 256, 320, 500};
constexpr std::array<int, 10> kLameVbrRates = {245, 225, 190, 175, 165, 130, 115, 100, 85, 65};
// What FLAC and ALAC keep of CD music's PCM at their usual settings (published averages).
constexpr double kLosslessShare = 0.58;

int orCd(int value, int cd) {
    return value > 0 ? value : cd;
}

int rateAt(std::span<const int> rates, int index) {
    return rates[static_cast<std::size_t>(
        std::clamp(index, 0, static_cast<int>(rates.size()) - 1))];
}

}  // namespace

int jobBitRate(TargetType target, const AudioFormat& format, const std::string& wmaProfile) {
    return target == TargetType::Wma ? wmaProfileBitRate(wmaProfile) : format.bitRate;
}

int targetBitRate(TargetType target, const AudioFormat& format, const std::string& wmaProfile) {
    switch (target) {
        case TargetType::Wav:
            return format.sampleRate * format.channels * format.bitsPerSample / 1000;
        case TargetType::Mp3: {
            // MPEG-2.5 and MPEG-2 layer III top out below MPEG-1's 320.
            const int highest = format.sampleRate <= 12000   ? 64
                                : format.sampleRate <= 24000 ? 160
                                                             : 320;
            return std::min(format.bitRate, highest);
        }
        case TargetType::Dac: {
            // At 44.1 kHz FFmpeg's AAC encoder gives 113 to 126 kbit/s per channel however much
            // more is asked, by the sound (measured); at 48 kHz it reaches every rate listed.
            const int highest = format.sampleRate >= 48000 ? format.bitRate : 120;
            return std::min(format.bitRate, highest) * format.channels;
        }
        case TargetType::Ra:
            return jobBitRate(target, format, wmaProfile);
        case TargetType::Wma: {
            // wmav2 rounds its blocks up and ASF adds its packets: measured per profile rate.
            const int rate = jobBitRate(target, format, wmaProfile);
            const double written = rate == 28   ? 1.163
                                   : rate == 32 ? 1.178
                                   : rate == 96 ? 1.157
                                                : 1.081;
            return static_cast<int>(rate * written + 0.5);
        }
        case TargetType::Flac:
        case TargetType::Alac:
        case TargetType::Opus:
        case TargetType::Vorbis:
        case TargetType::Aac:
            break;  // their rates follow their own scales (scaledBitRate)
    }
    return format.bitRate;
}

int scaledBitRate(TargetType target, const AudioFormat& format, int quality) {
    const int channels = orCd(format.channels, 2);
    switch (target) {
        case TargetType::Flac:
        case TargetType::Alac: {
            const double pcm =
                orCd(format.sampleRate, 44100) * channels * orCd(format.bitsPerSample, 16) / 1000.0;
            return static_cast<int>(pcm * kLosslessShare + 0.5);
        }
        case TargetType::Vorbis:
            return rateAt(kVorbisRates, quality + 1) * channels / 2;
        case TargetType::Mp3:
            return rateAt(kLameVbrRates, quality);
        default:
            return quality;  // Opus and AAC: kbit/s, which their encoders keep on average
    }
}

}  // namespace sonoxa
