/*
 * Converts each common source format with the engine and measures the result against FFmpeg's
 * handling of the same source. FFmpeg decodes both sides to one rate and channel count, so the
 * interleaved samples can be compared position by position. The first test pairs every source with
 * a WAV and an MP3 target; the second takes a six-channel source alone and checks the levels at
 * which it is mixed down to stereo.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/components/engine/EngineHarness.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/SoundComparison.h"
#include "tests/support/SourceFormats.h"
#include "tests/support/TempDir.h"

namespace xevo::test {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr int kChannels = 2;
// This is 2304 values, about 26 ms at 44100 Hz, and serves as the allowed difference in length
// between the two decoded sounds.
constexpr std::size_t kOneFrame = 1152 * kChannels;  // an MP3 frame, in interleaved samples

struct Target {
    int type;
    const char* extension;
    std::vector<std::string> ffmpegEncoding;  // the peer's conversion to the same target
};

// Every common source to WAV and MP3 sounds like the ffmpeg tool's conversion of it.
TEST(EngineSources, EveryCommonSourceConvertsAsFfmpegConvertsIt) {
    const Target targets[] = {
        {3, "wav", {"-c:a", "pcm_s16le"}},
        {2, "mp3", {"-c:a", "libmp3lame", "-b:a", "128k"}},
    };
    testsupport::TempDir dir;
    for (const auto& format : testsupport::commonSourceFormats()) {
        const fs::path source = testsupport::makeSource(dir.path(), format);
        for (const auto& target : targets) {
            SCOPED_TRACE(format.name + " to " + target.extension);
            const fs::path ours = dir / (format.name + ".ours." + target.extension);
            const fs::path peers = dir / (format.name + ".peer." + target.extension);
            ASSERT_EQ(runJob(makeJob(source, ours, target.type, kRate, kChannels, 16, 128)), 0);
            // The peer gets the same rate and channel count as the engine's job, and -vn keeps an
            // embedded picture out of its file.
            std::vector<std::string> args{
                "-i",  source.string(),          "-vn", "-ar", std::to_string(kRate),
                "-ac", std::to_string(kChannels)};
            args.insert(args.end(), target.ffmpegEncoding.begin(), target.ffmpegEncoding.end());
            args.push_back(peers.string());
            ASSERT_TRUE(testsupport::runFfmpeg(args));

            const auto ourSound = testsupport::decodeWithFfmpeg(ours, kRate, kChannels);
            const auto peerSound = testsupport::decodeWithFfmpeg(peers, kRate, kChannels);
            ASSERT_FALSE(peerSound.empty());
            // The sizes are unsigned, so they are cast before the subtraction; a shorter result of
            // ours would otherwise wrap round to a huge number.
            EXPECT_LE(
                std::abs(static_cast<long>(ourSound.size()) - static_cast<long>(peerSound.size())),
                static_cast<long>(kOneFrame));
            EXPECT_GT(testsupport::correlation(ourSound, peerSound), 0.999);
            EXPECT_LT(testsupport::relativeDifference(ourSound, peerSound), 0.01);
        }
    }
}

// The centre and the surrounds are mixed in at FFmpeg's levels, not dropped.
TEST(EngineSources, FivePointOneIsMixedDownAsFfmpegMixesIt) {
    testsupport::TempDir dir;
    const auto& formats = testsupport::commonSourceFormats();
    const auto surround =
        std::find_if(formats.begin(), formats.end(), [](const auto& f) { return f.channels == 6; });
    // Stops here when no format has six channels, because the iterator is dereferenced next.
    ASSERT_NE(surround, formats.end());
    const fs::path source = testsupport::makeSource(dir.path(), *surround);
    const fs::path ours = dir / "ours.wav";
    ASSERT_EQ(runJob(makeJob(source, ours, 3, kRate, kChannels, 16, 128)), 0);
    const auto ourSound = testsupport::decodeWithFfmpeg(ours, kRate, kChannels);
    // FFmpeg mixes the source down while decoding it, with no encoded peer file in between, so the
    // lengths must match exactly.
    const auto peerSound = testsupport::decodeWithFfmpeg(source, kRate, kChannels);
    ASSERT_EQ(ourSound.size(), peerSound.size());
    EXPECT_LT(testsupport::relativeDifference(ourSound, peerSound), 0.002);
    // Keeping only the front pair would be this far off.
    const auto frontPair = testsupport::decodeWithFfmpeg(source, kRate, 6);
    std::vector<std::int16_t> firstTwo;
    // Six interleaved values make one frame, of which the first two are kept: twelve values give
    // indices 0, 1, 6 and 7. An incomplete last frame is left out.
    for (std::size_t i = 0; i + 6 <= frontPair.size(); i += 6) {
        firstTwo.push_back(frontPair[i]);
        firstTwo.push_back(frontPair[i + 1]);
    }
    // Shows that the 0.002 limit above has force: a mix without the other four channels misses it
    // at least fiftyfold.
    EXPECT_GT(testsupport::relativeDifference(firstTwo, peerSound), 0.1);
}

}  // namespace
}  // namespace xevo::test
