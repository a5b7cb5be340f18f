#include "components/engine/server/Transcode.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "components/engine/server/PcmTarget.h"
#include "components/engine/server/SoundTally.h"
#include "components/engine/server/SourceTags.h"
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

void checkDecodedWhole(const platform::media::AudioTrackDecoder& decoder,
                       const std::string& source) {
    const double duration = decoder.durationSeconds();
    const double decoded = decoder.decodedSeconds();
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

}  // namespace

void transcode(const JobSettings& job, std::FILE* progress) {
    checkSourceIsWhole(job.sourcePath);
    const auto song = withRowTexts(songTagsFrom(platform::media::readMediaTags(job.sourcePath)),
                                   rowTextsFromTagText(job.targetType, job.tagText));
    auto target = openTarget(job, song);
    SoundTally fed(target->inputFormat());
    platform::media::AudioTrackDecoder decoder(job.sourcePath, target->inputFormat());
    const double duration = decoder.durationSeconds();
    int reported = -1;
    const auto report = [&](int percent) {
        if (percent != reported) {
            reported = percent;
            std::fprintf(progress, "progress %d\n", percent);
            std::fflush(progress);
        }
    };
    for (auto pcm = decoder.next(); !pcm.empty(); pcm = decoder.next()) {
        target->write(pcm);
        fed.add(pcm);
        if (duration > 0) {
            report(std::min(100, static_cast<int>(100 * decoder.decodedSeconds() / duration)));
        }
    }
    checkDecodedWhole(decoder, job.sourcePath);
    target->finish();
    damageTargetWhenTestsAsk(job.targetPath);
    if (job.verifies()) {
        verifyTarget(job.targetPath, job.targetType, fed);
    }
    // Without a duration this is the only report.
    report(100);
}

}  // namespace xevo
