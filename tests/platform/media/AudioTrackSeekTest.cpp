#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/media/AudioTrackDecoder.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TimedSources.h"

namespace platform::media {
namespace {

using testsupport::largestDifference;
using testsupport::testMedia;

constexpr int kTimedRate = testsupport::kTimedRate;
constexpr PcmFormat kStereo{kTimedRate, 2, 16};

void append(std::vector<std::int16_t>& samples, std::span<const std::uint8_t> bytes) {
    const std::size_t at = samples.size();
    samples.resize(at + bytes.size() / 2);
    std::memcpy(samples.data() + at, bytes.data(), bytes.size() / 2 * 2);
}

// Everything the decoder hands out from here on.
std::vector<std::int16_t> drain(AudioTrackDecoder& decoder) {
    std::vector<std::int16_t> samples;
    for (auto chunk = decoder.next(); !chunk.empty(); chunk = decoder.next()) {
        append(samples, chunk);
    }
    return samples;
}

std::vector<std::int16_t> decodeAll(const std::string& file, PcmFormat format) {
    AudioTrackDecoder decoder(file, format);
    return drain(decoder);
}

// The sound after a seek is the sound a decode from the start has at the same time, to the
// sample; the position says where it is.
TEST(AudioTrackSeekTest, SeeksToTheSampleAtATime) {
    for (const testsupport::TimedSource& source : testsupport::timedSources()) {
        SCOPED_TRACE(source.name);
        const std::string file = testMedia(source.name).string();
        const std::vector<std::int16_t> whole = decodeAll(file, kStereo);
        const double seconds = static_cast<double>(whole.size() / 2) / kTimedRate;
        ASSERT_GT(seconds, 3.9);

        AudioTrackDecoder decoder(file, kStereo);
        // Backwards and forwards, then back to the start after the end was reached.
        for (const double target : {0.0, seconds / 2, 0.3, seconds - 0.2, 1.7, 0.0}) {
            SCOPED_TRACE(target);
            decoder.seek(target);
            EXPECT_DOUBLE_EQ(decoder.positionSeconds(), target);
            const auto first = decoder.next();
            ASSERT_FALSE(first.empty());
            const double firstSeconds = static_cast<double>(first.size() / 4) / kTimedRate;
            EXPECT_NEAR(decoder.positionSeconds(), target + firstSeconds, 0.5 / kTimedRate);

            std::vector<std::int16_t> rest;
            append(rest, first);
            const std::vector<std::int16_t> more = drain(decoder);
            rest.insert(rest.end(), more.begin(), more.end());
            const auto from = static_cast<std::size_t>(std::llround(target * kTimedRate)) * 2;
            ASSERT_EQ(rest.size(), whole.size() - from);
            // The start is what opening gives, bit for bit.
            EXPECT_LE(largestDifference(whole, from, rest), target == 0.0 ? 0 : source.tolerance);
        }
        decoder.seek(seconds + 1.0);
        EXPECT_TRUE(decoder.next().empty());
    }
}

// Ten minutes, made quickly at a low rate: a seek to the ninth decodes what lies around it
// only, and lands on the same sound a decode from the start has there.
TEST(AudioTrackSeekTest, SeeksIntoALongFileWithoutDecodingWhatComesBefore) {
    constexpr PcmFormat kMono{8000, 1, 16};
    struct Case {
        std::string name;
        int tolerance;
    };
    const Case cases[] = {{"glide-600s-8000.wav", 0}, {"glide-600s-8000.mp3", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = testMedia(c.name).string();

        AudioTrackDecoder decoder(file, kMono);
        decoder.seek(540.0);
        EXPECT_LT(decoder.decodedSeconds(), 2.0);
        std::vector<std::int16_t> after;
        append(after, decoder.next());
        EXPECT_LT(decoder.decodedSeconds(), 2.0);
        EXPECT_NEAR(decoder.positionSeconds(), 540.0 + static_cast<double>(after.size()) / 8000,
                    0.5 / 8000);

        const std::vector<std::int16_t> whole = decodeAll(file, kMono);
        EXPECT_LE(largestDifference(whole, 540 * 8000, after), c.tolerance);
    }
}

// Converted sound comes out of the resampler later than it goes in: the position is that of
// the sample handed out next, not of the last one decoded.
TEST(AudioTrackSeekTest, PositionLeavesOutWhatTheResamplerHolds) {
    const std::string file = testMedia("chirp-2s-48000.wav").string();
    constexpr PcmFormat kConverted{22050, 1, 16};
    AudioTrackDecoder decoder(file, kConverted);
    double handedOut = 0.0;
    double worst = 0.0;
    for (auto chunk = decoder.next(); !chunk.empty(); chunk = decoder.next()) {
        handedOut += static_cast<double>(chunk.size() / 2) / kConverted.sampleRate;
        worst = std::max(worst, std::abs(decoder.positionSeconds() - handedOut));
    }
    EXPECT_LT(worst, 1.0 / kConverted.sampleRate);

    decoder.seek(1.2);
    const auto chunk = decoder.next();
    EXPECT_NEAR(decoder.positionSeconds(),
                1.2 + static_cast<double>(chunk.size() / 2) / kConverted.sampleRate,
                1.0 / kConverted.sampleRate);
}

// Timestamps that jump (here by a second from 2.02 s on) move the position with them; a seek
// to a time after the jump finds the sound that is there.
TEST(AudioTrackSeekTest, PositionFollowsTheTimestampsAcrossAGap) {
    const std::string file = testMedia("chirp-4s-gap.mka").string();
    // Matroska keeps milliseconds.
    constexpr double kStampPrecision = 0.001;
    AudioTrackDecoder decoder(file, kStereo);
    std::vector<std::int16_t> whole;
    double aheadBefore = 0.0;
    double aheadAfter = 0.0;
    for (auto chunk = decoder.next(); !chunk.empty(); chunk = decoder.next()) {
        append(whole, chunk);
        const double handedOut = static_cast<double>(whole.size() / 2) / kTimedRate;
        const double ahead = decoder.positionSeconds() - handedOut;
        if (handedOut < 2.0) {
            aheadBefore = ahead;
        } else {
            aheadAfter = ahead;
        }
    }
    EXPECT_NEAR(aheadBefore, 0.0, kStampPrecision);
    EXPECT_NEAR(aheadAfter, 1.0, kStampPrecision);

    decoder.seek(3.5);
    std::vector<std::int16_t> after;
    append(after, decoder.next());
    after.resize(std::min<std::size_t>(after.size(), 2000));
    EXPECT_TRUE(testsupport::foundNear(whole, after, 2, static_cast<long>(2.5 * kTimedRate),
                                       static_cast<long>(kStampPrecision * kTimedRate), 0))
        << "a seek to 3.5 s lands on the sound 2.5 s into the decode";
}

}  // namespace
}  // namespace platform::media
