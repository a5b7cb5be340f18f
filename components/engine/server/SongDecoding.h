#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "components/engine/server/SongSource.h"
#include "platform/media/AudioTrackDecoder.h"
#include "platform/media/PcmFormat.h"

namespace xevo {

// A song decoded at one PCM format: all of its file, or its track's span of the image, to the
// sample. Throws platform::media::MediaError when the song is not all there: a file cut short
// (a WAV's header promising more, an Ogg stream without its last page, a stream ending well
// before its declared length), or an image ending before a track's end.
class SongDecoding {
  public:
    SongDecoding(const SongSource& source, platform::media::PcmFormat format);

    // The next stretch, valid until the next call; empty at the song's end, which is checked.
    std::span<const std::uint8_t> next();
    // How much of the song was handed out, 0 to 1; 0 while its length is unknown.
    double doneShare() const;
    // Where each channel handed out stands.
    std::vector<platform::media::SpeakerGroup> speakerGroups() const {
        return decoder_.speakerGroups();
    }

  private:
    void checkWhole() const;

    const SongSource& source_;
    platform::media::PcmFormat format_;
    platform::media::AudioTrackDecoder decoder_;
    std::optional<std::int64_t> frames_;  // the track's span at the output's rate; none: to the end
    double seconds_ = 0.0;                // the song's length, 0 when unknown
    std::int64_t written_ = 0;
};

}  // namespace xevo
