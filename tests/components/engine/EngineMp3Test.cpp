#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/media/AudioTrackDecoder.h"
#include "tests/components/engine/EngineHarness.h"
#include "tests/components/wav2mp3/Mp3Peer.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/SoundComparison.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace xevo::test {
namespace {

namespace fs = std::filesystem;
using testsupport::readFileBytes;

// The MP3 target is what the lame tool makes of the same sound at its default quality, frame
// for frame; only the Info frame's ReplayGain fields, which the tool measures, may differ.
// Below about 56 kbit/s a frame cannot hold the Info frame, and neither writes one.
TEST(EngineMp3, FramesAreTheLameToolsAtItsDefaultQuality) {
    struct Case {
        int rate;
        const char* kHz;
        int channels;
        int kbit;
        bool infoFrame;
    };
    const Case cases[] = {{44100, "44.1", 2, 128, true},
                          {22050, "22.05", 1, 64, true},
                          {48000, "48", 2, 192, true},
                          {44100, "44.1", 2, 32, false}};
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.rate) + "-" + std::to_string(c.channels) + "-" +
                                 std::to_string(c.kbit);
        SCOPED_TRACE(name);
        const fs::path wav = dir / (name + ".wav");
        wav2mp3::test::makeToneWav(wav, c.rate, c.channels, "pcm_s16le", 2.5);
        const fs::path ours = dir / (name + ".mp3");
        const fs::path peers = dir / (name + ".lame.mp3");
        ASSERT_EQ(runJob(makeJob(wav, ours, 2, c.rate, c.channels, 16, c.kbit)), 0);
        // The song keeps its rate, which the tool would lower at low bit rates.
        ASSERT_TRUE(wav2mp3::test::encodeWithLame(
            wav, peers, {"-b", std::to_string(c.kbit), "-q", "3", "--resample", c.kHz}));
        const auto ourBytes = readFileBytes(ours);
        const auto peerBytes = readFileBytes(peers);
        ASSERT_EQ(ourBytes.size(), peerBytes.size());
        // The first audio frame follows the Info frame in both.
        const auto probe = wav2mp3::test::probeMp3(ours);
        ASSERT_FALSE(probe.framePositions.empty());
        const auto infoEnd = static_cast<long>(probe.framePositions.front());
        EXPECT_EQ(infoEnd > 0, c.infoFrame);
        EXPECT_TRUE(
            std::equal(ourBytes.begin() + infoEnd, ourBytes.end(), peerBytes.begin() + infoEnd));
        const std::string info(ourBytes.begin(), ourBytes.begin() + infoEnd);
        EXPECT_EQ(info.find("Info") != std::string::npos, c.infoFrame);
        EXPECT_EQ(info.find("LAME3.") != std::string::npos, c.infoFrame);
    }
}

// The Info frame carries the length, delay and padding: FFmpeg decodes each song to its exact
// length, and two songs cut from one tone join without a gap.
TEST(EngineMp3, SongsDecodeToTheirExactLengthAndJoinWithoutAGap) {
    constexpr int kRate = 44100;
    constexpr int kCut = 57331;  // not on a frame boundary
    testsupport::TempDir dir;
    const fs::path whole = dir / "whole.wav";
    wav2mp3::test::makeToneWav(whole, kRate, 1, "pcm_s16le", 3);
    // The ffmpeg tool's cuts of the same tone.
    const std::string cut = std::to_string(kCut) + ".wav";
    testsupport::copyOfTestMedia("tones-44100-mono-3s-to" + cut, dir.path(), "first.wav");
    testsupport::copyOfTestMedia("tones-44100-mono-3s-from" + cut, dir.path(), "second.wav");
    std::vector<std::int16_t> joined;
    for (const char* part : {"first", "second"}) {
        const fs::path mp3 = dir / (std::string(part) + ".mp3");
        ASSERT_EQ(runJob(makeJob(dir / (std::string(part) + ".wav"), mp3, 2, kRate, 1, 16, 128)),
                  0);
        const auto sound = testsupport::decodeWithFfmpeg(mp3, kRate, 1);
        joined.insert(joined.end(), sound.begin(), sound.end());
        // The length is read from the Info frame, not guessed from the size and bit rate.
        const platform::media::AudioTrackDecoder probe(mp3, {kRate, 1, 16});
        EXPECT_FALSE(probe.durationIsEstimate());
        EXPECT_NEAR(probe.durationSeconds(), static_cast<double>(sound.size()) / kRate,
                    2 * 1152.0 / kRate);
        if (joined.size() == sound.size()) {
            EXPECT_EQ(sound.size(), std::size_t{kCut});
        }
    }
    const auto original = testsupport::decodeWithFfmpeg(whole, kRate, 1);
    ASSERT_EQ(joined.size(), original.size());
    // Around the join the tone goes on: every period of it reaches near its full height.
    constexpr std::size_t kPeriod = kRate / 440 + 1;
    const std::int16_t height = *std::max_element(original.begin(), original.end());
    for (std::size_t start = kCut - 20 * kPeriod; start < kCut + 20 * kPeriod;
         start += kPeriod / 4) {
        const auto window = joined.begin() + static_cast<long>(start);
        const auto peak = *std::max_element(window, window + static_cast<long>(kPeriod));
        EXPECT_GT(peak, height * 8 / 10) << "at sample " << start;
    }
    EXPECT_GT(testsupport::correlation(joined, original), 0.999);
}

}  // namespace
}  // namespace xevo::test
