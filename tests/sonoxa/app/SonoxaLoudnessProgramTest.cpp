#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/tags/TagEntries.h"
#include "platform/media/MediaTags.h"
#include "tests/common/loudness/FfmpegLoudness.h"
#include "tests/sonoxa/app/ConvertProgramTest.h"

namespace {

namespace fs = std::filesystem;
using SonoxaLoudnessProgram = testsupport::ConvertProgramTest;
using loudness::test::ffmpegLoudness;

// FFmpeg prints a tenth of a LU; ours is rounded to a hundredth of a dB in the tags.
constexpr double kToFfmpeg = 0.16;

std::optional<std::string> tagOf(const fs::path& file, const std::string& name) {
    std::string value = tags::firstEntry(platform::media::readMediaTags(file).entries, {name});
    return value.empty() ? std::nullopt : std::optional(std::move(value));
}

// "-6.48 dB" as -6.48; an Opus Q7.8 gain as decibels to -23 LUFS, moved to ReplayGain's -18.
std::optional<double> gainOf(const fs::path& file, const std::string& which, bool opus) {
    const auto text =
        tagOf(file, opus ? "R128_" + which + "_GAIN" : "REPLAYGAIN_" + which + "_GAIN");
    if (!text) {
        return std::nullopt;
    }
    const double value = std::strtod(text->c_str(), nullptr);
    return opus ? value / 256.0 + 5.0 : value;
}

// A disc of three tracks is one album; a song beside it is of none.
TEST_F(SonoxaLoudnessProgram, EveryTargetCarriesTrackAndAlbumGainsMeasuredAsFfmpegDoes) {
    const fs::path in = dir_ / "in";
    testsupport::copyOfTestMedia("disc-12s.flac", in, "disc.flac");
    std::ofstream(in / "disc.cue") << "TITLE \"Disc\"\nFILE \"disc.flac\" WAVE\n"
                                   << " TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                                   << " TRACK 02 AUDIO\n  INDEX 01 00:05:00\n"
                                   << " TRACK 03 AUDIO\n  INDEX 01 00:09:37\n";
    makeSource("single.wav", "loudness-pink-mono-loud-then-soft.wav");
    const std::vector<std::string> tracks = {"01 - Track 01", "02 - Track 02", "03 - Track 03"};
    // The tracks as FFmpeg measures them: their lossless targets.
    ASSERT_EQ(convert({"flac", in.string(), "--out", (dir_ / "plain").string()}).exitCode, 0);
    std::vector<double> trackLufs;
    for (const auto& track : tracks) {
        trackLufs.push_back(ffmpegLoudness({dir_ / "plain" / (track + ".flac")})->integratedLufs);
    }
    const double albumLufs =
        ffmpegLoudness({testsupport::testMedia("disc-12s.wav")})->integratedLufs;
    const double singleLufs = ffmpegLoudness({in / "single.wav"})->integratedLufs;

    // WAV's gains lie in its ID3 chunk, which FFmpeg passes over beside an INFO list.
    const struct {
        const char* target;
        const char* extension;
    } targets[] = {{"mp3", "mp3"},   {"flac", "flac"},  {"alac", "m4a"}, {"aac", "m4a"},
                   {"opus", "opus"}, {"vorbis", "ogg"}, {"wma", "wma"},  {"dac", "dac"}};
    for (const auto& target : targets) {
        SCOPED_TRACE(target.target);
        const fs::path out = dir_ / "out" / target.target;
        const auto result =
            convert({target.target, in.string(), "--out", out.string(), "--replaygain", "album"});
        ASSERT_EQ(result.exitCode, 0) << result.text;
        const bool opus = std::string(target.target) == "opus";
        for (std::size_t at = 0; at < tracks.size(); ++at) {
            const fs::path file = out / (tracks[at] + "." + target.extension);
            const auto track = gainOf(file, "TRACK", opus);
            const auto album = gainOf(file, "ALBUM", opus);
            ASSERT_TRUE(track && album) << file;
            EXPECT_NEAR(*track, -18.0 - trackLufs[at], kToFfmpeg) << tracks[at];
            EXPECT_NEAR(*album, -18.0 - albumLufs, kToFfmpeg) << tracks[at];
        }
        const fs::path single = out / (std::string("single.") + target.extension);
        EXPECT_NEAR(gainOf(single, "TRACK", opus).value_or(99), -18.0 - singleLufs, kToFfmpeg);
        EXPECT_FALSE(gainOf(single, "ALBUM", opus)) << "a song of no album has no album gain";
        if (!opus) {
            EXPECT_TRUE(tagOf(single, "REPLAYGAIN_TRACK_PEAK"));
        }
    }
    const auto ra =
        convert({"ra", in.string(), "--out", (dir_ / "ra").string(), "--replaygain", "track"});
    EXPECT_EQ(ra.exitCode, 2);
    EXPECT_NE(ra.text.find("--normalize"), std::string::npos) << ra.text;
}

// A channel weighs by where its speaker stands, as the file's layout says, not by its place in
// the default layout for the count (where a 3.0 file's centre would be an LFE, not counted).
TEST_F(SonoxaLoudnessProgram, ChannelsWeighByWhereTheirSpeakersStand) {
    for (const char* source : {"loudness-tones-3.0.wav", "loudness-tones-quad.wav"}) {
        SCOPED_TRACE(source);
        makeSource("song.wav", source);
        const fs::path out = dir_ / "out" / source;
        const auto result = convert({"flac", (dir_ / "in/song.wav").string(), "--out", out.string(),
                                     "--replaygain", "track"});
        ASSERT_EQ(result.exitCode, 0) << result.text;
        const double lufs = ffmpegLoudness({testsupport::testMedia(source)})->integratedLufs;
        EXPECT_NEAR(gainOf(out / "song.flac", "TRACK", false).value_or(99), -18.0 - lufs,
                    kToFfmpeg);
    }
}

// The sound itself is brought to the loudness asked, by one gain that holds the true peak at
// -1 dBTP: a loud song comes down, a quiet one up, a peaky one only as far as its peak allows.
TEST_F(SonoxaLoudnessProgram, NormalizingBringsTheSoundToItsLoudnessUnderMinusOneDbtp) {
    const struct {
        const char* media;
        const char* target;
        double lufs;
        bool peakBound;  // the peak reaches -1 dBTP before the loudness is reached
    } cases[] = {
        {"loudness-clipped-sine220.wav", "-16", -16.0, false},
        {"loudness-sine1000-minus60dbfs.wav", "-20", -20.0, false},
        // Its true peak lies 13.5 dB above its loudness.
        {"loudness-pink-mono-loud-then-soft.wav", "-5", -5.0, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.media);
        const fs::path out = dir_ / "out" / each.target;
        makeSource("song.wav", each.media);
        const auto result = convert({"wav", (dir_ / "in/song.wav").string(), "--out", out.string(),
                                     "--normalize", each.target});
        ASSERT_EQ(result.exitCode, 0) << result.text;
        const auto measured = ffmpegLoudness({out / "song.wav"});
        ASSERT_TRUE(measured);
        if (each.peakBound) {
            EXPECT_NEAR(measured->truePeakDbfs, -1.0, 0.2);
            EXPECT_LT(measured->integratedLufs, each.lufs - 1.0);
        } else {
            EXPECT_NEAR(measured->integratedLufs, each.lufs, 0.25);
            EXPECT_LE(measured->truePeakDbfs, -0.9);
        }
    }
    EXPECT_EQ(convert({"wav", (dir_ / "in/song.wav").string(), "--normalize", "-3"}).exitCode, 2);
}

}  // namespace
