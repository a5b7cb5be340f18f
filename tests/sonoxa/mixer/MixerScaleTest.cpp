/*
 * Checks the conversion between a card's raw volume range and the 0 ... 65535 scale, in both
 * directions. The tests cover the ends, round trips, rounding to the nearest step, and the rule
 * that a write which asks for a change is not lost to that rounding.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "sonoxa/mixer/MixerScale.h"

namespace {

using platform::audio::MixerVolumeRange;
using sonoxa::rawVolume;
using sonoxa::rawVolumeToWrite;
using sonoxa::scaledVolume;

std::string describe(MixerVolumeRange range) {
    return std::to_string(range.min) + " ... " + std::to_string(range.max);
}

// Ranges cards have: 32 steps, the same below zero, a byte, attenuation below zero.
constexpr MixerVolumeRange kCoarseRanges[] = {{0, 31}, {-10, 21}, {0, 255}, {-6400, 0}};
// More steps than the scale has.
constexpr MixerVolumeRange kFineRange{0, 100000};

TEST(MixerScaleTest, EndsMapExactly) {
    const auto expectExactEnds = [](MixerVolumeRange range) {
        SCOPED_TRACE(describe(range));
        EXPECT_EQ(rawVolume(0, range), range.min);
        EXPECT_EQ(rawVolume(65535, range), range.max);
        EXPECT_EQ(scaledVolume(range.min, range), 0);
        EXPECT_EQ(scaledVolume(range.max, range), 65535);
    };
    for (const MixerVolumeRange range : kCoarseRanges) {
        expectExactEnds(range);
    }
    expectExactEnds(kFineRange);
}

// A round trip must start on the side with fewer steps: raw values for the coarse ranges, scale
// values for the fine one, whose 100001 raw values outnumber the 65536 volumes.
TEST(MixerScaleTest, RoundTripsLoseNothingTheCoarserSideCanHold) {
    for (const MixerVolumeRange range : kCoarseRanges) {
        SCOPED_TRACE(describe(range));
        for (long raw = range.min; raw <= range.max; ++raw) {
            ASSERT_EQ(rawVolume(scaledVolume(raw, range), range), raw) << raw;
        }
    }
    // An int counter, since a 16-bit one would wrap from 65535 to 0 and the loop would not end.
    for (int volume = 0; volume <= 65535; ++volume) {
        const auto scaled = static_cast<std::uint16_t>(volume);
        ASSERT_EQ(scaledVolume(rawVolume(scaled, kFineRange), kFineRange), scaled);
    }
}

TEST(MixerScaleTest, ValuesBetweenStepsGoToTheNearest) {
    struct Case {
        MixerVolumeRange range;
        long raw;
        std::uint16_t volume;
    };
    // 65535 / 31 = 2114.03 a step; 65535 / 255 = 257 exactly.
    const Case reads[] = {
        {{0, 31}, 1, 2114}, {{0, 31}, 16, 33825}, {{-10, 21}, -9, 2114}, {{0, 255}, 128, 32896}};
    for (const Case& read : reads) {
        SCOPED_TRACE(describe(read.range));
        EXPECT_EQ(scaledVolume(read.raw, read.range), read.volume) << read.raw;
    }
    // Volumes on either side of a midpoint. With 257 a step, 128.5 steps is 33024.5, so 33024
    // gives 128 and 33025 gives 129. Half of 2114.03 is 1057.02, so 1057 stays at -10 and 1058
    // goes to -9.
    const Case writes[] = {{{0, 255}, 128, 33024},
                           {{0, 255}, 129, 33025},
                           {{-10, 21}, -10, 1057},
                           {{-10, 21}, -9, 1058}};
    for (const Case& write : writes) {
        SCOPED_TRACE(describe(write.range));
        EXPECT_EQ(rawVolume(write.volume, write.range), write.raw) << write.volume;
    }
}

TEST(MixerScaleTest, AWriteThatChangesTheVolumeMovesAtLeastOneStep) {
    struct Case {
        const char* what;
        std::uint16_t volume;
        long current;
        MixerVolumeRange range;
        long written;
    };
    // 511 is only 0.24 of a 2114-wide step, so the nearest value would be the current one and the
    // control would stick; the write goes one step in the direction asked for instead. 40000 is
    // 18.9 steps and simply rounds to 19. 2114 is what raw 1 reads as, so nothing changes.
    const Case cases[] = {
        {"a little up from silence", 511, 0, {0, 31}, 1},
        {"a little up, below zero", 511, -10, {-10, 21}, -9},
        {"a little down from full", 65024, 31, {0, 31}, 30},
        {"further than one step", 40000, 0, {0, 31}, 19},
        {"what the control reads as", 2114, 1, {0, 31}, 1},
        {"down to silence", 0, 5, {0, 31}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rawVolumeToWrite(c.volume, c.current, c.range), c.written);
    }
}

}  // namespace
