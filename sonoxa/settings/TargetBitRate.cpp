#include "sonoxa/settings/TargetBitRate.h"

#include <algorithm>

#include "sonoxa/settings/OptionPages.h"

namespace sonoxa {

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
        default:  // the newer targets have no settings here yet
            break;
    }
    return format.bitRate;
}

}  // namespace sonoxa
