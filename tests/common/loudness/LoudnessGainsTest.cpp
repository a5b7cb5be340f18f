#include <gtest/gtest.h>

#include <cmath>

#include "common/loudness/LoudnessGains.h"

namespace loudness::test {
namespace {

// Worked by hand: ReplayGain to -18 LUFS, Opus's Q7.8 to -23 LUFS (256 to the dB).
TEST(LoudnessGains, ReplayGainAndQ78ByHand) {
    const struct {
        double lufs;
        const char* replayGain;
        int q78;
    } cases[] = {
        {-18.0, "+0.00 dB", -1280},    {-23.0, "+5.00 dB", 0},
        {-13.0, "-5.00 dB", -2560},    {-11.52, "-6.48 dB", -2939},  // -11.48 x 256 = -2938.88
        {-17.999, "+0.00 dB", -1280},  {-31.25, "+13.25 dB", 2112},
        {-200.0, "+182.00 dB", 32767}, {200.0, "-218.00 dB", -32768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lufs);
        EXPECT_EQ(replayGainText(replayGainDb(c.lufs)), c.replayGain);
        EXPECT_EQ(r128GainQ78(c.lufs), c.q78);
    }
    EXPECT_EQ(replayPeakText(0.98855349), "0.988553");
    EXPECT_EQ(replayPeakText(1.25), "1.250000");
    EXPECT_EQ(replayPeakText(0), "0.000000");
}

// The gain goes towards the target until the true peak would pass -1 dBTP.
TEST(LoudnessGains, NormalizingNeverLiftsThePeakAboveMinusOneDbtp) {
    const struct {
        const char* what;
        LoudnessMeasure measure;
        double target;
        std::optional<double> gain;
    } cases[] = {
        {"the target reached", {-30.0, 0.1, {}}, -23.0, 7.0},
        {"the peak holds it back", {-20.0, 0.5, {}}, -14.0, -1.0 - 20 * std::log10(0.5)},
        {"turned down", {-10.0, std::pow(10.0, 1.0 / 20), {}}, -14.0, -4.0},
        {"a peak over full scale turns down more",
         {-16.0, std::pow(10.0, 2.0 / 20), {}},
         -14.0,
         -3.0},
        {"no peak", {-30.0, 0.0, {}}, -14.0, 16.0},
        {"silence", {std::nullopt, 0.0, {}}, -14.0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto gain = normalizeGainDb(c.measure, c.target);
        ASSERT_EQ(gain.has_value(), c.gain.has_value());
        if (gain) {
            EXPECT_NEAR(*gain, *c.gain, 1e-9);
        }
    }
}

}  // namespace
}  // namespace loudness::test
