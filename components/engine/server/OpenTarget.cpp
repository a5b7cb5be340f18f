#include <algorithm>
#include <memory>

#include "common/tags/FlacPicture.h"
#include "common/tags/Id3v2Tag.h"
#include "common/tags/RiffInfoList.h"
#include "components/engine/TargetQuality.h"
#include "components/engine/server/EncodedAudioFile.h"
#include "components/engine/server/Mp3File.h"
#include "components/engine/server/PcmTarget.h"
#include "platform/media/AudioTrackDecoder.h"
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
         {"genre", &tags::SongTags::genre},
         {"WM/Composer", &tags::SongTags::composer},
         {"WM/ISRC", &tags::SongTags::isrc}});
    return metadata;
}

tags::SongTags withoutCover(tags::SongTags song) {
    song.cover.reset();
    return song;
}

// FFmpeg's own names, which its FLAC, Ogg and MP4 writers turn into Vorbis comments
// (ALBUMARTIST, TRACKNUMBER, DISCNUMBER …) and iTunes atoms (aART, trkn, disk …).
Metadata commonMetadata(const tags::SongTags& song) {
    Metadata metadata;
    add(metadata, song,
        {{"title", &tags::SongTags::title},
         {"artist", &tags::SongTags::artist},
         {"album", &tags::SongTags::album},
         {"album_artist", &tags::SongTags::albumArtist},
         {"track", &tags::SongTags::track},
         {"disc", &tags::SongTags::disc},
         {"date", &tags::SongTags::date},
         {"genre", &tags::SongTags::genre},
         {"comment", &tags::SongTags::comment},
         {"copyright", &tags::SongTags::copyright},
         {"composer", &tags::SongTags::composer},
         {"ISRC", &tags::SongTags::isrc}});
    return metadata;
}

// Ogg's cover is a comment of its own.
Metadata oggMetadata(const tags::SongTags& song) {
    Metadata metadata = commonMetadata(song);
    if (song.cover) {
        metadata.emplace_back("METADATA_BLOCK_PICTURE", tags::metadataBlockPicture(*song.cover));
    }
    return metadata;
}

constexpr int kLosslessHighestRate = 192000;
constexpr int kOpusRate = 48000;
// What global_quality counts in: FFmpeg's FF_QP2LAMBDA, which its -q:a option multiplies by.
constexpr int kQualityLambda = 118;

// The newer targets' 0s are the source's values, within what the target can hold: lossless
// ones keep 24 bits (as 32-bit samples) and up to 192 kHz, Opus is always 48 kHz, MP3 stereo.
platform::media::PcmFormat formatFor(const JobSettings& job,
                                     const std::filesystem::path& sourceFile) {
    const auto source = platform::media::soundFormatOf(sourceFile);
    const bool lossless = job.targetType == TargetType::Flac || job.targetType == TargetType::Alac;
    platform::media::PcmFormat format{job.sampleRate != 0 ? job.sampleRate : source.sampleRate,
                                      job.channels != 0 ? job.channels : source.channels, 16};
    if (lossless) {
        format.sampleRate = std::min(format.sampleRate, kLosslessHighestRate);
        format.bitsPerSample =
            (job.bitsPerSample != 0 ? job.bitsPerSample : source.bitsPerSample) > 16 ? 32 : 16;
    }
    if (job.targetType == TargetType::Opus) {
        format.sampleRate = kOpusRate;
    }
    if (job.targetType == TargetType::Mp3) {
        format.channels = std::min(format.channels, 2);
    }
    // The channels kept are for the speakers the source names.
    format.channelMask = format.channels == source.channels ? source.channelMask : 0;
    return format;
}

EncodedFormat newerFormat(TargetType type, int quality, const tags::SongTags& song) {
    const std::string level = std::to_string(quality);
    const Options faststart = {{"movflags", "+faststart"}};
    switch (type) {
        case TargetType::Flac:
            return {"flac", "flac", 0, commonMetadata(song), {}, {{"compression_level", level}}};
        case TargetType::Alac:
            return {"ipod", "alac", 0, commonMetadata(song), {}, {}, faststart};
        case TargetType::Opus:
            return {"ogg", "libopus", quality * 1000L, oggMetadata(song), {}, {}, {}, true};
        case TargetType::Vorbis: {
            const std::string lambda = std::to_string(quality * kQualityLambda);
            return {"ogg", "libvorbis",
                    0,     oggMetadata(song),
                    {},    {{"flags", "+qscale"}, {"global_quality", lambda}},
                    {},    true};
        }
        default:
            return {"ipod", "aac", quality * 1000L, commonMetadata(song), {}, {}, faststart};
    }
}

// The FLAC and MP4 writers take the cover as an attached picture; Ogg's is a comment.
EncodedFormat withCover(EncodedFormat format, const tags::SongTags& song) {
    if (!format.metadataOnStream) {
        format.cover = song.cover;
    }
    return format;
}

}  // namespace

std::unique_ptr<PcmTarget> openTarget(const JobSettings& job,
                                      const std::filesystem::path& sourceFile,
                                      const tags::SongTags& song) {
    // Only WAV keeps 8 bits: the encoders all take 16-bit sound.
    const platform::media::PcmFormat pcm16{job.sampleRate, job.channels, 16};
    const long bitRate = job.bitRate * 1000L;
    // valid() refused a job whose quality is off its scale.
    const int quality = targetQuality(job.targetType, job.tagText).value_or(0);
    switch (job.targetType) {
        case TargetType::Mp3:
            if (quality != kMp3ConstantBitRate) {
                return std::make_unique<Mp3File>(job.targetPath, formatFor(job, sourceFile), 0,
                                                 mp3::VbrQuality{quality}, song);
            }
            // At 11025 Hz (MPEG 2.5) LAME caps the bit rate at that format's highest, 64 kbit/s.
            return std::make_unique<Mp3File>(job.targetPath, pcm16, job.bitRate, std::nullopt,
                                             song);
        case TargetType::Wav:
            return std::make_unique<WavTarget>(
                job.targetPath,
                platform::media::PcmFormat{job.sampleRate, job.channels, job.bitsPerSample}, song);
        case TargetType::Wma:
            return std::make_unique<EncodedAudioFile>(
                job.targetPath, EncodedFormat{"asf", "wmav2", bitRate, asfMetadata(song), {}},
                pcm16);
        case TargetType::Ra:
            return std::make_unique<EncodedAudioFile>(
                job.targetPath, EncodedFormat{"rm", "ac3", bitRate, realMediaMetadata(song), {}},
                pcm16);
        case TargetType::Dac:
            // The bit rate is per channel. Players of raw AAC skip an ID3v2 tag before it; the
            // cover stays with MP3, whose players show one.
            return std::make_unique<EncodedAudioFile>(
                job.targetPath,
                EncodedFormat{
                    "adts", "aac", bitRate * job.channels, {}, tags::Id3v2Tag(withoutCover(song))},
                pcm16);
        case TargetType::Flac:
        case TargetType::Alac:
        case TargetType::Opus:
        case TargetType::Vorbis:
        case TargetType::Aac:
            return std::make_unique<EncodedAudioFile>(
                job.targetPath, withCover(newerFormat(job.targetType, quality, song), song),
                formatFor(job, sourceFile));
    }
    throw platform::media::MediaError("unknown target type");
}

}  // namespace xevo
