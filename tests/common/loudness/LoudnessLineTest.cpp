#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/loudness/LoudnessLine.h"
#include "tests/common/loudness/FfmpegLoudness.h"
#include "tests/support/TestMedia.h"

namespace loudness::test {
namespace {

TEST(LoudnessLine, EveryMeasureReadsBackAsItWas) {
    const std::vector<LoudnessMeasure> measures = {
        measureFile(testsupport::testMedia("loudness-pink-mono-loud-then-soft.wav"), 16),
        measureFile(testsupport::testMedia("loudness-silence-3s.wav"), 16),
        measureFile(testsupport::testMedia("sine440-0.1s-stereo.wav"), 16),
    };
    for (const LoudnessMeasure& measure : measures) {
        const std::string line = loudnessLine(measure);
        SCOPED_TRACE(line.substr(0, 80));
        const auto parsed = parseLoudnessLine(line);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(*parsed, measure);
    }
    EXPECT_EQ(loudnessLine(measures[1]), "loudness none 0 0");
}

std::string energy(double lufs) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", energyOfLufs(lufs));
    return text;
}

TEST(LoudnessLine, MalformedLinesAreRefused) {
    const std::string block = energy(-20);
    // A real line, so each refusal below differs from an accepted one in one thing.
    const std::string good =
        loudnessLine({gatedLoudness(std::vector{energyOfLufs(-20)}), 0.5, {energyOfLufs(-20)}});
    ASSERT_TRUE(parseLoudnessLine(good));
    const std::string refused[] = {
        "",
        "loudness",
        "volume none 0 0",
        "loudness none 0",
        "loudness none 0 1",
        "loudness none 0 2 " + block,
        "loudness none 0 1 " + block + " " + block,
        "loudness none 0 0 ",
        " loudness none 0 0",
        "loudness  none 0 0",
        "loudness none 0 0\n",
        "loudness nan 0 0",
        "loudness none inf 0",
        "loudness none 1e999 0",
        "loudness none -0.5 0",
        "loudness none 0x1p0 0",
        "loudness none 0 -1",
        "loudness none 0 +1 " + block,
        "loudness none 0 1.0 " + block,
        "loudness none 0 99999999999999999999999999",
        "loudness none 0 864001",
        "loudness none 0 400000 1 1 1",
        "loudness none 0 1 nan",
        "loudness none 0 1 -1",
        // Below the absolute gate, which no kept block is.
        "loudness none 0 1 " + energy(-71),
        // An I that is not its blocks'.
        "loudness none 0.5 1 " + block,
        "loudness -30 0.5 1 " + block,
        "loudness -20 0.5 0",
    };
    for (const std::string& line : refused) {
        EXPECT_FALSE(parseLoudnessLine(line)) << '"' << line << '"';
    }
}

}  // namespace
}  // namespace loudness::test
