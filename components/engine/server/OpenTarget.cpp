#include <memory>

#include "components/engine/server/EncodedAudioFile.h"
#include "components/engine/server/Mp3File.h"
#include "components/engine/server/PcmTarget.h"
#include "components/engine/server/TagFields.h"
#include "platform/media/WavFile.h"

namespace xevo {

namespace {

class WavTarget : public PcmTarget {
  public:
    WavTarget(const std::filesystem::path& file, platform::media::PcmFormat format)
        : format_(format), writer_(file, format) {}

    platform::media::PcmFormat inputFormat() const override { return format_; }
    void write(std::span<const std::uint8_t> pcm) override { writer_.write(pcm); }
    void finish() override { writer_.finish(); }

  private:
    platform::media::PcmFormat format_;
    platform::media::WavWriter writer_;
};

}  // namespace

std::unique_ptr<PcmTarget> openTarget(const JobSettings& job) {
    // Only WAV keeps 8 bits: the encoders all take 16-bit sound.
    const platform::media::PcmFormat pcm16{job.sampleRate, job.channels, 16};
    const long bitRate = job.bitRate * 1000L;
    const auto tags = metadataFromTagText(job.targetType, job.tagText);
    switch (job.targetType) {
        case TargetType::Mp3:
            // At 11025 Hz (MPEG 2.5) LAME caps the bit rate at that format's highest, 64 kbit/s.
            return std::make_unique<Mp3File>(job.targetPath, pcm16, job.bitRate);
        case TargetType::Wav:
            return std::make_unique<WavTarget>(
                job.targetPath,
                platform::media::PcmFormat{job.sampleRate, job.channels, job.bitsPerSample});
        case TargetType::Wma:
            return std::make_unique<EncodedAudioFile>(job.targetPath,
                                                      EncodedFormat{"asf", "wmav2", bitRate, tags},
                                                      job.sampleRate, job.channels);
        case TargetType::Ra:
            return std::make_unique<EncodedAudioFile>(job.targetPath,
                                                      EncodedFormat{"rm", "ac3", bitRate, tags},
                                                      job.sampleRate, job.channels);
        case TargetType::Dac:
            // The bit rate is per channel.
            return std::make_unique<EncodedAudioFile>(
                job.targetPath, EncodedFormat{"adts", "aac", bitRate * job.channels, {}},
                job.sampleRate, job.channels);
    }
    throw platform::media::MediaError("unknown target type");
}

}  // namespace xevo
