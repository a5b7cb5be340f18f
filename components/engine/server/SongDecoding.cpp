#include "components/engine/server/SongDecoding.h"

#include <algorithm>
#include <string>

#include "platform/media/MediaError.h"
#include "platform/media/OggEnding.h"
#include "platform/media/WavFile.h"
#include "platform/media/WholeMediaFile.h"

namespace xevo {

namespace {

using platform::media::MediaError;

std::string quoted(const std::string& path) {
    return "'" + path + "'";
}

// FFmpeg plays a WAV whose header promises more than the file holds, or an Ogg stream without
// its last page, as far as it goes, taking its duration from what is there: only the header or
// the missing end-of-stream page shows that sound is missing.
void checkSourceIsWhole(const std::string& source) {
    bool cutShort = platform::media::oggEnding(source) == platform::media::OggEnding::CutShort;
    try {
        cutShort = cutShort || platform::media::WavReader(source).cutShort();
    } catch (const MediaError&) {
        // Not a PCM WAV, or unreadable: the decoder judges it.
    }
    if (cutShort) {
        throw MediaError("cannot read " + quoted(source) + ": the file is cut short, " +
                         "its end is missing");
    }
}

// `decoded` seconds of the file from its start, where it declares `duration`.
void checkDecodedWhole(double decoded, const platform::media::AudioTrackDecoder& decoder,
                       const std::string& source) {
    const double duration = decoder.durationSeconds();
    if (decoded <= 0) {
        throw MediaError("cannot read " + quoted(source) + ": it holds no sound");
    }
    if (!decoder.durationIsEstimate() &&
        !platform::media::reachesDeclaredLength(decoded, duration)) {
        throw MediaError("cannot read " + quoted(source) + ": the file is cut short, " +
                         std::to_string(static_cast<int>(decoded)) + " of " +
                         std::to_string(static_cast<int>(duration)) + " seconds are there");
    }
}

// The file to decode, once it is known not to be cut short.
const std::filesystem::path& wholeFile(const SongSource& source) {
    checkSourceIsWhole(source.file.string());
    return source.file;
}

double startSeconds(const SongSource& source) {
    return source.track ? static_cast<double>(source.track->start) / source.track->sampleRate : 0.0;
}

}  // namespace

SongDecoding::SongDecoding(const SongSource& source, platform::media::PcmFormat format)
    : source_(source), format_(format), decoder_(wholeFile(source), format) {
    const cue::DiscTrack* track = source.track ? &*source.track : nullptr;
    if (track == nullptr) {
        seconds_ = decoder_.durationSeconds();
        return;
    }
    decoder_.seek(startSeconds(source));
    // A track that ends its image takes what the image decodes to.
    if (track->toImageEnd) {
        seconds_ = std::max(0.0, decoder_.durationSeconds() - startSeconds(source));
    } else {
        frames_ = (track->end - track->start) * format.sampleRate / track->sampleRate;
        seconds_ = track->seconds();
    }
}

std::span<const std::uint8_t> SongDecoding::next() {
    if (frames_ && written_ == *frames_) {
        checkWhole();
        return {};
    }
    const auto pcm = decoder_.next();
    if (pcm.empty()) {
        checkWhole();
        return {};
    }
    const auto frameBytes = static_cast<std::size_t>(format_.bytesPerFrame());
    auto frames = static_cast<std::int64_t>(pcm.size() / frameBytes);
    if (frames_) {
        frames = std::min(frames, *frames_ - written_);
    }
    written_ += frames;
    return pcm.first(static_cast<std::size_t>(frames) * frameBytes);
}

double SongDecoding::doneShare() const {
    return seconds_ > 0
               ? std::min(1.0, static_cast<double>(written_) / format_.sampleRate / seconds_)
               : 0.0;
}

// A song that ends its file must have reached the end the file declares; a track that stops
// before must have got all of its span.
void SongDecoding::checkWhole() const {
    const std::string file = source_.file.string();
    if (frames_) {
        if (written_ < *frames_) {
            throw MediaError("cannot read " + quoted(file) +
                             ": the file is cut short before the track's end");
        }
        return;
    }
    checkDecodedWhole(
        source_.track ? startSeconds(source_) + static_cast<double>(written_) / format_.sampleRate
                      : decoder_.decodedSeconds(),
        decoder_, file);
}

}  // namespace xevo
