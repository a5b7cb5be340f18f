#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/media/MediaError.h"
#include "platform/media/PcmFormat.h"

struct lame_global_struct;

namespace mp3 {

// What an MP3 is made for.
enum class Mp3Use {
    // The clip maker's: constant bit rate from the first byte to the last, with no Info frame,
    // so a byte offset maps straight to a play time; quality 5 for speed.
    ClipTimeline,
    // A song: LAME's default quality, and a first frame that is LAME's Info frame (length,
    // encoder delay and padding), so players show the length, seek exactly and join gaplessly.
    Song,
};

// LAME's -V scale for a variable bit rate: 0 the best, 9 the smallest.
struct VbrQuality {
    int value = 2;
};

// LAME at a constant or variable bit rate, with no ID3 tag. The sample rate is kept when MPEG
// audio has it, and so are the channels.
class Mp3Encoder {
  public:
    // What LAME refused, as a sentence that names no file.
    struct Error : platform::media::MediaError {
        using MediaError::MediaError;
    };

    // Throws Error when LAME cannot encode this format at this rate.
    Mp3Encoder(const platform::media::PcmFormat& input, int kbitPerSecond, Mp3Use use);
    // A song at a variable bit rate, its first frame LAME's Xing frame (what Info is for CBR).
    Mp3Encoder(const platform::media::PcmFormat& input, VbrQuality quality);
    ~Mp3Encoder();
    Mp3Encoder(const Mp3Encoder&) = delete;
    Mp3Encoder& operator=(const Mp3Encoder&) = delete;

    // The most PCM one encode() call takes.
    std::size_t maxInputBytes() const;
    // pcm holds whole frames in the input format. The MP3 bytes returned stay valid until the
    // next call.
    std::span<const std::uint8_t> encode(std::span<const std::uint8_t> pcm);
    // Pads and encodes what LAME still holds; the last call. Both throw Error when LAME fails.
    std::span<const std::uint8_t> finish();
    // A song's Info frame, to be written over the first frame once finish() returned; empty for
    // a clip's MP3, and where the bit rate is too low for a frame to hold it. Valid until the
    // next call.
    std::span<const std::uint8_t> infoFrame();

    int outputSampleRate() const;
    int kbitPerSecond() const;

  private:
    struct LameClose {
        void operator()(lame_global_struct* lame) const;
    };

    void start(const std::string& refusal);
    std::span<const std::uint8_t> produced(int lameResult) const;

    std::unique_ptr<lame_global_struct, LameClose> lame_;
    platform::media::PcmFormat input_;
    std::size_t framesPerCall_ = 0;
    std::vector<short> samples_;
    std::vector<std::uint8_t> mp3_;
};

}  // namespace mp3
