#include "components/engine/server/Transcode.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "components/engine/server/PcmTarget.h"
#include "components/engine/server/SongSource.h"
#include "components/engine/server/SoundTally.h"
#include "components/engine/server/TagFields.h"
#include "components/engine/server/TargetDamage.h"
#include "components/engine/server/TargetVerification.h"
#include "platform/media/AudioTrackDecoder.h"
#include "platform/media/MediaError.h"
#include "platform/media/MediaTags.h"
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

// The sample frames of the output a song takes: all of its file, or its track's span at the
// output's rate. A track that ends its image takes what the image decodes to.
struct SongSpan {
    std::optional<std::int64_t> frames{};  // none: to the end of the file
    double seconds = 0.0;
};

SongSpan spanOf(const SongSource& source, const platform::media::AudioTrackDecoder& decoder,
                int outputRate) {
    if (!source.track) {
        return {.seconds = decoder.durationSeconds()};
    }
    const cue::DiscTrack& track = *source.track;
    const double start = static_cast<double>(track.start) / track.sampleRate;
    if (track.toImageEnd) {
        return {.seconds = std::max(0.0, decoder.durationSeconds() - start)};
    }
    return {.frames = (track.end - track.start) * outputRate / track.sampleRate,
            .seconds = track.seconds()};
}

// A song that ends its file must have reached the end the file declares; a track that stops
// before must have got all of its span.
void checkSongWhole(const SongSource& source, const SongSpan& span,
                    const platform::media::AudioTrackDecoder& decoder, std::int64_t written,
                    int outputRate) {
    const std::string file = source.file.string();
    if (span.frames) {
        if (written < *span.frames) {
            throw MediaError("cannot read " + quoted(file) +
                             ": the file is cut short before the track's end");
        }
        return;
    }
    const double start =
        source.track ? static_cast<double>(source.track->start) / source.track->sampleRate : 0.0;
    checkDecodedWhole(
        source.track ? start + static_cast<double>(written) / outputRate : decoder.decodedSeconds(),
        decoder, file);
}

}  // namespace

void transcode(const JobSettings& job, std::FILE* progress) {
    const SongSource source = songSourceOf(job.sourcePath, job.readsChineseTexts());
    const std::string file = source.file.string();
    checkSourceIsWhole(file);
    const auto song =
        withRowTexts(sourceTagsOf(source), rowTextsFromTagText(job.targetType, job.tagText));
    auto target = openTarget(job, source.file, song);
    const auto format = target->inputFormat();
    SoundTally fed(format);
    platform::media::AudioTrackDecoder decoder(source.file, format);
    if (source.track) {
        decoder.seek(static_cast<double>(source.track->start) / source.track->sampleRate);
    }
    const SongSpan span = spanOf(source, decoder, format.sampleRate);
    const auto frameBytes = static_cast<std::size_t>(format.bytesPerFrame());
    int reported = -1;
    const auto report = [&](int percent) {
        if (percent != reported) {
            reported = percent;
            std::fprintf(progress, "progress %d\n", percent);
            std::fflush(progress);
        }
    };
    std::int64_t written = 0;
    for (auto pcm = decoder.next(); !pcm.empty() && !(span.frames && written == *span.frames);
         pcm = decoder.next()) {
        auto frames = static_cast<std::int64_t>(pcm.size() / frameBytes);
        if (span.frames) {
            frames = std::min(frames, *span.frames - written);
        }
        const auto kept = pcm.first(static_cast<std::size_t>(frames) * frameBytes);
        target->write(kept);
        fed.add(kept);
        written += frames;
        if (span.seconds > 0) {
            const double done = static_cast<double>(written) / format.sampleRate;
            report(std::min(100, static_cast<int>(100 * done / span.seconds)));
        }
    }
    checkSongWhole(source, span, decoder, written, format.sampleRate);
    target->finish();
    damageTargetWhenTestsAsk(job.targetPath);
    if (job.verifies()) {
        verifyTarget(job.targetPath, job.targetType, fed);
    }
    // Without a duration this is the only report.
    report(100);
}

}  // namespace xevo
