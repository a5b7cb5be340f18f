#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/sonoxa/app/ConvertProgramTest.h"
#include "tests/support/AudioProbe.h"
#include "tests/support/SoundComparison.h"

namespace {

namespace fs = std::filesystem;
using SonoxaScaledTargetsProgram = testsupport::ConvertProgramTest;

// Each new target through the staged program: the file it names, in the codec and container
// asked, with the source's rate and channels where the format entry keeps them, and the
// whole song, in a report that names the target as --convert does (ALAC and AAC share their
// extension); a re-run with --existing skip keeps every one of them.
TEST_F(SonoxaScaledTargetsProgram, EachTargetIsWrittenWholeInItsCodecAndKeptBySkip) {
    makeSource("tone.wav", "sine440-3s-48000-stereo.wav");
    const struct {
        const char* target;
        const char* quality;
        const char* file;
        const char* codec;
        int sampleRate;
    } cases[] = {
        {"flac", "8", "tone.flac", "flac", 48000},  {"alac", nullptr, "tone.m4a", "alac", 48000},
        {"opus", "96", "tone.opus", "opus", 48000}, {"vorbis", "3", "tone.ogg", "vorbis", 48000},
        {"aac", "160", "tone.m4a", "aac", 48000},   {"mp3", "2", "tone.mp3", "mp3", 44100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const fs::path out = dir_ / "out" / c.target;
        const fs::path report = dir_ / (std::string(c.target) + ".json");
        std::vector<std::string> arguments{c.target, "--out", out.string()};
        if (c.quality != nullptr) {
            arguments.insert(arguments.end(), {"--quality", c.quality});
        }
        arguments.push_back((dir_ / "in" / "tone.wav").string());
        std::vector<std::string> reported = arguments;
        reported.insert(reported.begin() + 1, {"--report", report.string()});
        const auto result = convert(reported);
        ASSERT_EQ(result.exitCode, 0) << result.text;
        EXPECT_TRUE(reportFollowsSchema(report));
        const auto json = testsupport::readFileBytes(report);
        EXPECT_NE(std::string(json.begin(), json.end())
                      .find("\"target\": \"" + std::string(c.target) + "\""),
                  std::string::npos);
        const auto probe = testsupport::probeAudio(out / c.file);
        ASSERT_TRUE(probe.opened);
        EXPECT_EQ(probe.codec, c.codec);
        EXPECT_EQ(probe.sampleRate, c.sampleRate);
        EXPECT_EQ(probe.channels, 2);
        EXPECT_NEAR(probe.durationSeconds, 3.0, 0.05);

        arguments.insert(arguments.begin() + 1, {"--existing", "skip"});
        const auto again = convert(arguments);
        EXPECT_EQ(again.exitCode, 0) << again.text;
        EXPECT_NE(again.text.find("already converted"), std::string::npos) << again.text;
    }
}

// A target keeps the speakers its source names: a 3.0 song's centre does not become the LFE
// of the usual 2.1, nor a quad song's backs a centre, and a lossless target keeps every sample
// where it was. An encoder that cannot name the layout gets the usual one, mixed into.
TEST_F(SonoxaScaledTargetsProgram, TargetsKeepTheSpeakersTheirSourceNames) {
    const struct {
        const char* source;
        const char* layout;
    } sources[] = {{"loudness-tones-3.0.wav", "3.0"}, {"loudness-tones-quad.wav", "quad"}};
    const struct {
        const char* target;
        const char* extension;
    } targets[] = {{"flac", "flac"}, {"opus", "opus"}, {"vorbis", "ogg"}, {"aac", "m4a"}};
    for (const auto& source : sources) {
        makeSource("song.wav", source.source);
        for (const auto& target : targets) {
            SCOPED_TRACE(std::string(source.source) + " to " + target.target);
            const fs::path out = dir_ / "out" / source.layout / target.target;
            const auto result = convert(
                {target.target, "--out", out.string(), (dir_ / "in" / "song.wav").string()});
            ASSERT_EQ(result.exitCode, 0) << result.text;
            const fs::path made = out / (std::string("song.") + target.extension);
            EXPECT_EQ(testsupport::probeAudio(made).channelLayout, source.layout);
        }
        const int channels = testsupport::probeAudio(dir_ / "in" / "song.wav").channels;
        const auto kept = testsupport::decodeWithFfmpeg(
            dir_ / "out" / source.layout / "flac/song.flac", 48000, channels);
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(kept, testsupport::decodeWithFfmpeg(dir_ / "in" / "song.wav", 48000, channels));
    }
}

}  // namespace
