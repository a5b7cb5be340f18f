#include "components/engine/server/Transcode.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "common/loudness/LoudnessGains.h"
#include "common/loudness/LoudnessLine.h"
#include "common/loudness/LoudnessMeter.h"
#include "components/engine/server/PcmGain.h"
#include "components/engine/server/PcmTarget.h"
#include "components/engine/server/SongDecoding.h"
#include "components/engine/server/SongSource.h"
#include "components/engine/server/SoundTally.h"
#include "components/engine/server/TagFields.h"
#include "components/engine/server/TargetDamage.h"
#include "components/engine/server/TargetVerification.h"

namespace xevo {

namespace {

// The progress lines of a job, each percent once.
class ProgressLines {
  public:
    explicit ProgressLines(std::FILE* out) : out_(out) {}
    void report(int percent) {
        if (percent != reported_) {
            reported_ = percent;
            std::fprintf(out_, "progress %d\n", percent);
            std::fflush(out_);
        }
    }

  private:
    std::FILE* out_;
    int reported_ = -1;
};

// How the meter weighs each channel `song` hands out, by where its speaker stands.
std::vector<loudness::LoudnessMeter::Weight> meterWeights(const SongDecoding& song) {
    using platform::media::SpeakerGroup;
    using Weight = loudness::LoudnessMeter::Weight;
    std::vector<Weight> weights;
    for (const auto group : song.speakerGroups()) {
        weights.push_back(group == SpeakerGroup::Front      ? Weight::Front
                          : group == SpeakerGroup::Surround ? Weight::Surround
                                                            : Weight::None);
    }
    return weights;
}

// The gain that brings the song to `lufs` (its true peak held at -1 dBTP), from a first decode
// that takes the first half of the job's progress.
double normalizingGain(const SongSource& source, platform::media::PcmFormat format, double lufs,
                       ProgressLines& progress) {
    SongDecoding song(source, format);
    loudness::LoudnessMeter meter(format.sampleRate, format.channels, format.bitsPerSample,
                                  meterWeights(song));
    for (auto pcm = song.next(); !pcm.empty(); pcm = song.next()) {
        meter.add(pcm);
        progress.report(static_cast<int>(50 * song.doneShare()));
    }
    // Silence has no loudness to bring anywhere.
    return loudness::normalizeGainDb(meter.finish(), lufs).value_or(0.0);
}

}  // namespace

void transcode(const JobSettings& job, std::FILE* progress) {
    const SongSource source = songSourceOf(job.sourcePath, job.readsChineseTexts());
    const auto song =
        withRowTexts(sourceTagsOf(source), rowTextsFromTagText(job.targetType, job.tagText));
    auto target = openTarget(job, source.file, song);
    const auto format = target->inputFormat();
    ProgressLines lines(progress);
    const auto normalize = job.normalizeLufs();
    PcmGain gain(format, normalize ? normalizingGain(source, format, *normalize, lines) : 0.0);
    const int firstPercent = normalize ? 50 : 0;
    // Counted and hashed only for a check: hashing costs a twentieth of a conversion.
    std::optional<SoundTally> fed;
    if (job.verifies()) {
        fed.emplace(format);
    }
    SongDecoding decoding(source, format);
    std::optional<loudness::LoudnessMeter> meter;
    if (job.measuresLoudness()) {
        meter.emplace(format.sampleRate, format.channels, format.bitsPerSample,
                      meterWeights(decoding));
    }
    for (auto pcm = decoding.next(); !pcm.empty(); pcm = decoding.next()) {
        const auto sound = gain.apply(pcm);
        target->write(sound);
        if (fed) {
            fed->add(sound);
        }
        if (meter) {
            meter->add(sound);
        }
        lines.report(firstPercent + static_cast<int>((100 - firstPercent) * decoding.doneShare()));
    }
    target->finish();
    damageTargetWhenTestsAsk(job.targetPath);
    if (fed) {
        verifyTarget(job.targetPath, job.targetType, *fed);
    }
    if (meter) {
        // What the target holds, gain and all; the host reckons the gains from it.
        std::fprintf(progress, "%s\n", loudness::loudnessLine(meter->finish()).c_str());
    }
    // Without a duration this is the only report.
    lines.report(100);
}

}  // namespace xevo
