#include <memory>

#include "common/tags/Id3v2Tag.h"
#include "common/tags/RiffInfoList.h"
#include "components/engine/server/EncodedAudioFile.h"
#include "components/engine/server/Mp3File.h"
#include "components/engine/server/PcmTarget.h"
#include "platform/media/WavFile.h"

namespace xevo {

namespace {

using Metadata = std::vector<std::pair<std::string, std::string>>;

class WavTarget : public PcmTarget {
  public:
    WavTarget(const std::filesystem::path& file, platform::media::PcmFormat format,
              const tags::SongTags& song)
        : format_(format), writer_(file, format), info_(tags::RiffInfoList(song)) {}

    platform::media::PcmFormat inputFormat() const override { return format_; }
    void write(std::span<const std::uint8_t> pcm) override { writer_.write(pcm); }
    void finish() override { writer_.finish(info_); }

  private:
    platform::media::PcmFormat format_;
    platform::media::WavWriter writer_;
    std::vector<std::uint8_t> info_;
};

void add(Metadata& metadata, const tags::SongTags& song,
         std::initializer_list<tags::TextName> keys) {
    for (const auto& [key, text] : tags::namedTexts(song, keys)) {
        metadata.emplace_back(key, text);
    }
}

// RealMedia's content description has these four and no more.
Metadata realMediaMetadata(const tags::SongTags& song) {
    Metadata metadata;
    add(metadata, song,
        {{"title", &tags::SongTags::title},
         {"author", &tags::SongTags::artist},
         {"copyright", &tags::SongTags::copyright},
         {"comment", &tags::SongTags::comment}});
    return metadata;
}

// FFmpeg's ASF writer turns the common names into WM/ attributes; the year it has no name for.
Metadata asfMetadata(const tags::SongTags& song) {
    Metadata metadata = realMediaMetadata(song);
    add(metadata, song,
        {{"album", &tags::SongTags::album},
         {"album_artist", &tags::SongTags::albumArtist},
         {"track", &tags::SongTags::track},
         {"disc", &tags::SongTags::disc},
         {"WM/Year", &tags::SongTags::date},
         {"genre", &tags::SongTags::genre}});
    return metadata;
}

tags::SongTags withoutCover(tags::SongTags song) {
    song.cover.reset();
    return song;
}

}  // namespace

std::unique_ptr<PcmTarget> openTarget(const JobSettings& job, const tags::SongTags& song) {
    // Only WAV keeps 8 bits: the encoders all take 16-bit sound.
    const platform::media::PcmFormat pcm16{job.sampleRate, job.channels, 16};
    const long bitRate = job.bitRate * 1000L;
    switch (job.targetType) {
        case TargetType::Mp3:
            // At 11025 Hz (MPEG 2.5) LAME caps the bit rate at that format's highest, 64 kbit/s.
            return std::make_unique<Mp3File>(job.targetPath, pcm16, job.bitRate, song);
        case TargetType::Wav:
            return std::make_unique<WavTarget>(
                job.targetPath,
                platform::media::PcmFormat{job.sampleRate, job.channels, job.bitsPerSample}, song);
        case TargetType::Wma:
            return std::make_unique<EncodedAudioFile>(
                job.targetPath, EncodedFormat{"asf", "wmav2", bitRate, asfMetadata(song), {}},
                job.sampleRate, job.channels);
        case TargetType::Ra:
            return std::make_unique<EncodedAudioFile>(
                job.targetPath, EncodedFormat{"rm", "ac3", bitRate, realMediaMetadata(song), {}},
                job.sampleRate, job.channels);
        case TargetType::Dac:
            // The bit rate is per channel. Players of raw AAC skip an ID3v2 tag before it; the
            // cover stays with MP3, whose players show one.
            return std::make_unique<EncodedAudioFile>(
                job.targetPath,
                EncodedFormat{
                    "adts", "aac", bitRate * job.channels, {}, tags::Id3v2Tag(withoutCover(song))},
                job.sampleRate, job.channels);
        case TargetType::Flac:
        case TargetType::Alac:
        case TargetType::Opus:
        case TargetType::Vorbis:
        case TargetType::Aac:
            break;  // no encoder here yet
    }
    throw platform::media::MediaError("unknown target type");
}

}  // namespace xevo
