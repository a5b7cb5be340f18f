#include <ebur128.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "common/loudness/LoudnessMeter.h"
#include "platform/media/AudioTrackDecoder.h"
#include "tests/common/loudness/FfmpegLoudness.h"
#include "tests/support/TestMedia.h"

namespace loudness::test {
namespace {

struct Source {
    const char* name;
    int bits;            // as the engine decodes it
    int expectedBlocks;  // (frames / libebur128's 100 ms) - 3, the quiet ones left out
};

// Every channel count and depth the engine feeds the meter (mono, stereo, 5.1; 8, 16 and 32
// bits), 44.1, 48 and 11.025 kHz, -60 dBFS and clipped full scale.
const Source kSources[] = {
    {"loudness-pink-mono-loud-then-soft.wav", 16, 80 - 3},
    {"music-like-60s.wav", 16, 600 - 3},
    {"loudness-tones-5.1-48k.wav", 16, 60 - 3},
    {"loudness-pink-48k-24bit.flac", 32, 60 - 3},
    {"loudness-sine1000-minus60dbfs.wav", 16, 60 - 3},
    {"loudness-clipped-sine220.wav", 16, 40 - 3},
    // 55125 frames in steps of 1103.
    {"loudness-pink-11025-u8.wav", 8, 49 - 3},
};

TEST(LoudnessMeter, MeasuresEverySourceAsFfmpegDoes) {
    for (const Source& source : kSources) {
        SCOPED_TRACE(source.name);
        const auto file = testsupport::testMedia(source.name);
        const LoudnessMeasure ours = measureFile(file, source.bits);
        const auto peer = ffmpegLoudness({file});
        ASSERT_TRUE(peer);
        ASSERT_TRUE(ours.integratedLufs);
        std::printf("%s: I %.3f LUFS (FFmpeg %.1f), true peak %.3f dBTP (FFmpeg %.1f)\n",
                    source.name, *ours.integratedLufs, peer->integratedLufs,
                    decibels(ours.truePeak), peer->truePeakDbfs);
        // FFmpeg prints a tenth: its rounding and our difference together.
        EXPECT_NEAR(*ours.integratedLufs, peer->integratedLufs, 0.1);
        EXPECT_NEAR(decibels(ours.truePeak), peer->truePeakDbfs, 0.2);
        EXPECT_EQ(ours.blockEnergies.size(), static_cast<std::size_t>(source.expectedBlocks));
    }
}

// The blocks we keep are libebur128's own: gated by us they give its integrated loudness,
// measured here by a state of its own fed the whole sound in one call with its own channel map;
// our true-peak scan is its interpolator in floats, so the peaks agree to a float's precision.
TEST(LoudnessMeter, KeptBlocksGateAsLibebur128GatesItsOwn) {
    for (const Source& source : kSources) {
        SCOPED_TRACE(source.name);
        const auto file = testsupport::testMedia(source.name);
        const auto format = platform::media::soundFormatOf(file);
        auto pcm = decodedPcm(file, source.bits);
        const auto channels = static_cast<unsigned>(format.channels);
        ebur128_state* reference =
            ebur128_init(channels, static_cast<unsigned long>(format.sampleRate),
                         EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
        ASSERT_NE(reference, nullptr);
        const std::size_t frameBytes = channels * static_cast<std::size_t>(source.bits) / 8;
        const std::size_t frames = pcm.size() / frameBytes;
        if (source.bits == 8) {
            std::vector<std::int16_t> wide(pcm.size());
            std::transform(pcm.begin(), pcm.end(), wide.begin(), [](std::uint8_t s) {
                return static_cast<std::int16_t>((s - 128) * 256);
            });
            ebur128_add_frames_short(reference, wide.data(), frames);
        } else if (source.bits == 16) {
            ebur128_add_frames_short(reference, reinterpret_cast<const std::int16_t*>(pcm.data()),
                                     frames);
        } else {
            ebur128_add_frames_int(reference, reinterpret_cast<const std::int32_t*>(pcm.data()),
                                   frames);
        }
        double global = 0;
        ebur128_loudness_global(reference, &global);
        double peak = 0;
        for (unsigned c = 0; c < channels; ++c) {
            double channelPeak = 0;
            ebur128_true_peak(reference, c, &channelPeak);
            peak = std::max(peak, channelPeak);
        }
        ebur128_destroy(&reference);

        const LoudnessMeasure ours = measureFile(file, source.bits);
        ASSERT_TRUE(ours.integratedLufs);
        EXPECT_NEAR(*ours.integratedLufs, global, 0.001);
        EXPECT_NEAR(ours.truePeak, peak, 1e-6 * peak);
    }
}

// Chunks cut inside a frame, inside a sample and across steps give what one whole chunk gives.
TEST(LoudnessMeter, ChunksMayEndAnywhere) {
    const std::array<std::size_t, 6> cuts = {1, 7, 4096, 3, 2 * 1103 * 6 + 5, 2};
    for (const Source& source : {kSources[2], kSources[3], kSources[6]}) {
        SCOPED_TRACE(source.name);
        const auto file = testsupport::testMedia(source.name);
        const auto format = platform::media::soundFormatOf(file);
        const auto pcm = decodedPcm(file, source.bits);
        LoudnessMeter whole(format.sampleRate, format.channels, source.bits);
        whole.add(pcm);
        LoudnessMeter cut(format.sampleRate, format.channels, source.bits);
        std::span<const std::uint8_t> rest(pcm);
        for (std::size_t i = 0; !rest.empty(); ++i) {
            const std::size_t size = std::min(rest.size(), cuts[i % cuts.size()]);
            cut.add(rest.first(size));
            rest = rest.subspan(size);
        }
        EXPECT_EQ(cut.finish(), whole.finish());
    }
}

TEST(LoudnessMeter, SilenceAndSoundShorterThanABlockHaveNoLoudness) {
    const LoudnessMeasure silence =
        measureFile(testsupport::testMedia("loudness-silence-3s.wav"), 16);
    EXPECT_FALSE(silence.integratedLufs);
    EXPECT_TRUE(silence.blockEnergies.empty());
    EXPECT_EQ(silence.truePeak, 0.0);

    const LoudnessMeasure brief =
        measureFile(testsupport::testMedia("sine440-0.1s-stereo.wav"), 16);
    EXPECT_FALSE(brief.integratedLufs);
    EXPECT_TRUE(brief.blockEnergies.empty());
    // FFmpeg's sine at 1/8, made stereo at -3 dB: the peak is measured all the same.
    EXPECT_NEAR(brief.truePeak, 0.125 / std::sqrt(2.0), 0.005);

    EXPECT_FALSE(LoudnessMeter(44100, 2, 16).finish().integratedLufs);
}

TEST(LoudnessMeter, RefusesFormatsTheEngineNeverFeeds) {
    const struct {
        int rate;
        int channels;
        int bits;
    } refused[] = {{44100, 0, 16}, {44100, 9, 16}, {44100, 2, 24}, {44100, 2, 0}, {9, 2, 16}};
    for (const auto& format : refused) {
        EXPECT_THROW(LoudnessMeter(format.rate, format.channels, format.bits),
                     std::invalid_argument)
            << format.rate << " Hz, " << format.channels << " channels, " << format.bits << " bits";
    }
    EXPECT_NO_THROW(LoudnessMeter(8000, 8, 32));
}

}  // namespace
}  // namespace loudness::test
