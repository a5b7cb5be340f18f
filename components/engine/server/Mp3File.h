#pragma once

#include <array>
#include <filesystem>
#include <optional>

#include "common/mp3/Mp3Encoder.h"
#include "common/tags/SongTags.h"
#include "components/engine/server/PcmTarget.h"
#include "platform/media/FfmpegSupport.h"

namespace xevo {

// LAME's frames, the first of them LAME's Info frame (Xing at a variable bit rate: length,
// encoder delay and padding), after the song's ID3v2 tag and before its ID3v1 tag when it has
// them.
class Mp3File : public PcmTarget {
  public:
    // Throws platform::media::MediaError when LAME refuses the format or the file cannot be
    // created.
    // A variable bit rate when vbr is set, else bitRate kbit/s.
    Mp3File(const std::filesystem::path& file, platform::media::PcmFormat format, int bitRate,
            std::optional<mp3::VbrQuality> vbr, const tags::SongTags& song);
    ~Mp3File() override;
    Mp3File(const Mp3File&) = delete;
    Mp3File& operator=(const Mp3File&) = delete;

    platform::media::PcmFormat inputFormat() const override { return format_; }
    void write(std::span<const std::uint8_t> pcm) override;
    void finish() override;

  private:
    struct OutputCloser {
        void operator()(AVIOContext* output) const { avio_closep(&output); }
    };

    void put(std::span<const std::uint8_t> mp3);

    std::filesystem::path file_;
    platform::media::PcmFormat format_;
    mp3::Mp3Encoder encoder_;
    std::unique_ptr<AVIOContext, OutputCloser> output_;
    std::int64_t framesStart_ = 0;  // where the Info frame goes, after the ID3v2 tag
    std::optional<std::array<char, 128>> id3v1_;
};

}  // namespace xevo
