/*
 * Checks the size, time and wording foretold for a batch before it is converted. The first cases
 * compare computed figures with fixed numbers and need no media. The later ones hold the estimate
 * against real sizes: first stored encodes, then files the staged converter writes during the
 * test. Estimates come back as display text, so sizes are parsed out of strings such as "9.16 MB"
 * before they are compared.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/media/AudioTrackDecoder.h"
#include "platform/process/Process.h"
#include "sonoxa/convert/BatchEstimate.h"
#include "sonoxa/settings/OptionPages.h"
#include "sonoxa/settings/Preferences.h"
#include "sonoxa/settings/TargetBitRate.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace {

namespace fs = std::filesystem;
using sonoxa::Preferences;
using sonoxa::TargetType;

std::vector<std::string> pathsOf(const std::vector<fs::path>& files) {
    return {files.begin(), files.end()};
}

double megabytes(const std::string& text) {
    // std::stod reads the leading number and stops at the unit, so "9.16 MB" gives 9.16. The unit
    // itself is not looked at: the text must be in megabytes for the result to be.
    return std::stod(text);
}

// Ten songs of 60 s at 128 kbit/s are 600 x 128000 / 8 = 9,600,000 bytes, and divided by 1048576
// that is 9.1553, shown as 9.16. The paths lead nowhere, so the figure can come only from the
// durations handed in.
TEST(BatchEstimate, TenMinutesOfMp3At128GiveNinePointOneSixMegabytes) {
    std::vector<fs::path> files;
    for (int i = 0; i < 10; ++i) {
        files.push_back("/nowhere/song" + std::to_string(i) + ".mp3");
    }
    sonoxa::Preferences preferences;
    preferences.outMp3Format = 4;  // 44100 Hz, 128 kbit/s, stereo
    preferences.outMp3Path = "/out";
    preferences.isMultiThread = false;
    const auto estimate = sonoxa::estimateBatch(pathsOf(files), TargetType::Mp3, preferences,
                                                std::vector<double>(10, 60.0));
    EXPECT_EQ(estimate.finalSize, "9.16 MB");
    EXPECT_EQ(estimate.songs, "10");
    EXPECT_EQ(estimate.mode, "Single-Threading");
    EXPECT_EQ(estimate.type, "Mp3");
    EXPECT_EQ(estimate.outputPath, "/out");
    EXPECT_EQ(estimate.quality, "44100Hz, 128 kbps, Stereo");
    EXPECT_EQ(estimate.originalSize, "0.00KB");  // the files are not there
    // The expected time starts from the unrounded 9.1553 MB, not the 9.16 shown, and divides by
    // the engine's speed in megabytes per second. The cast drops the fraction of a second, as the
    // estimate must too.
    const long seconds = static_cast<long>(9.1553 / sonoxa::engineSpeed(TargetType::Mp3));
    char time[64];
    std::snprintf(time, sizeof time, "%02ld:%02ld:%02ld   h:m:s", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    EXPECT_EQ(estimate.time, time);
}

// Rates are whole kbit/s with the fraction cut: 11025 Hz x 2 channels x 16 bits is 352.8 and gives
// 352. For the Dac rows the result is twice the format's own rate, 100 giving 200 and 140 giving
// 280, except at 44100 Hz, where it stops at 240. One channel does not halve an Mp3 rate: 160
// stays 160.
TEST(BatchEstimate, TheBitRateIsWhatTheEngineWrites) {
    const struct {
        TargetType target;
        sonoxa::AudioFormat format;
        const char* profile;
        int bitRate;
    } cases[] = {
        {TargetType::Wav, {11025, 2, 16, 128}, "", 352},
        {TargetType::Mp3, {11025, 2, 16, 128}, "", 64},  // LAME's highest at 11 kHz
        {TargetType::Mp3, {22050, 2, 16, 160}, "", 160},
        {TargetType::Mp3, {44100, 1, 16, 160}, "", 160},
        {TargetType::Ra, {44100, 2, 8, 128}, "", 128},    // AC-3 at the job's rate
        {TargetType::Wma, {44100, 2, 16, 128}, "", 138},  // ASF's packets and wmav2's blocks
        {TargetType::Wma, {44100, 2, 16, 128}, "Music for dial-up modems (56 Kbps)", 38},
        {TargetType::Dac, {48000, 2, 16, 100}, "", 200},
        {TargetType::Dac, {44100, 2, 16, 140}, "", 240},  // as much as the AAC encoder gives
        {TargetType::Dac, {48000, 2, 16, 140}, "", 280},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sonoxa::targetBitRate(c.target, c.format, c.profile), c.bitRate)
            << static_cast<int>(c.target) << " " << c.format.sampleRate;
    }
}

// The scaled targets' rates: the rate asked where the encoder keeps it (Opus, AAC), a share of
// the PCM rate (CD's when the entry keeps the source's) for the lossless ones, and Vorbis's and
// LAME's rates for music at their quality.
TEST(BatchEstimate, ScaledTargetsAreReckonedFromTheirQuality) {
    // Zeros in a format mean that the source's values are kept. Both lossless rows come to about
    // 58 % of the PCM rate: 44100 x 2 x 16 is 1411.2 kbit/s and gives 818, while 48000 x 2 x 24 is
    // 2304 and gives 1336.
    const struct {
        TargetType target;
        sonoxa::AudioFormat format;
        int quality;
        int bitRate;
    } cases[] = {
        {TargetType::Flac, {0, 0, 0, 0}, 5, 818},
        {TargetType::Alac, {48000, 2, 24, 0}, 0, 1336},
        {TargetType::Opus, {0, 0, 0, 0}, 96, 96},
        {TargetType::Aac, {44100, 1, 0, 0}, 64, 64},
        {TargetType::Vorbis, {0, 0, 0, 0}, 5, 160},
        {TargetType::Vorbis, {44100, 1, 0, 0}, -1, 22},
        {TargetType::Mp3, {44100, 2, 16, 128}, 2, 190},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sonoxa::scaledBitRate(c.target, c.format, c.quality), c.bitRate)
            << static_cast<int>(c.target) << " " << c.quality;
    }
    Preferences preferences;
    // Zero is a real VBR quality and must not be taken for "not set": the description has to name
    // it and still show the format's 128 kbps.
    preferences.mp3Vbr = 0;
    EXPECT_EQ(sonoxa::describeBatch(1, TargetType::Mp3, preferences).quality,
              "44100Hz, 128 kbps, Stereo, VBR -V 0");
    EXPECT_EQ(sonoxa::describeBatch(1, TargetType::Flac, preferences).quality,
              "As the source, level 5");
    EXPECT_EQ(sonoxa::describeBatch(1, TargetType::Alac, preferences).quality, "As the source");
}

// Opus and AAC keep their rate, so the estimate comes close to what FFmpeg's own encoders write for
// a song with the sound of music (tones that move over a noise floor).
TEST(BatchEstimate, OpusAndAacSizesMeetRealEncodes) {
    const fs::path song = testsupport::testMedia("music-like-60s.wav");
    const struct {
        TargetType target;
        int kbits;
        const char* encoded;  // by FFmpeg's own encoder at that rate
        double share;         // Opus's VBR spends less on a plain sound (measured 1 to 6 %)
    } cases[] = {{TargetType::Opus, 128, "music-like-60s-128k.opus", 0.07},
                 {TargetType::Aac, 192, "music-like-60s-192k.m4a", 0.02},
                 {TargetType::Aac, 96, "music-like-60s-96k.m4a", 0.02}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoded);
        const fs::path out = testsupport::testMedia(c.encoded);
        Preferences preferences;
        // The pointer is used unchecked, so the table may name only targets that have scaled
        // settings.
        preferences.scaledSettings(c.target)->quality = c.kbits;
        const auto estimate = sonoxa::estimateBatch({song.string()}, c.target, preferences, {60.0});
        const double megabytes = std::stod(estimate.finalSize);
        // Bytes over 1048576, the same megabyte the estimate is shown in. A minute at 128 kbit/s
        // is 960,000 bytes, or 0.92 MB.
        const double written = static_cast<double>(fs::file_size(out)) / 1048576.0;
        // The tolerance is a share of the real size, so 0.07 lets the estimate be off by 7 % of
        // what was written.
        EXPECT_NEAR(megabytes, written, written * c.share) << estimate.finalSize;
    }
}

// Songs of every kind converted by the engine: the estimate against what it wrote.
class EstimateAgainstTheEngine : public ::testing::Test {
  protected:
    // Runs once for the whole suite. The sources differ in container, codec and length, so that
    // the estimate cannot lean on the size or type of the input.
    static void SetUpTestSuite() {
        dir_ = new testsupport::TempDir;
        fs::create_directories(*dir_ / "in");
        // Pink noise of the shared test media, the same in every run.
        const struct {
            const char* name;
            const char* media;
        } sources[] = {
            {"a.wav", "pink-20s.wav"},    {"b.mp3", "pink-30s-192k.mp3"},
            {"c.mp3", "pink-25s-q4.mp3"}, {"d.wma", "pink-40s-96k.wma"},
            {"e.avi", "pink-22s.avi"},
        };
        for (const auto& s : sources) {
            files_.push_back(testsupport::copyOfTestMedia(s.media, *dir_ / "in", s.name));
        }
    }
    static void TearDownTestSuite() {
        // Deleted here and not left to static destruction, so the folder's lifetime ends with the
        // suite. The paths in files_ are of no use after this.
        delete dir_;
        dir_ = nullptr;
    }

    static inline testsupport::TempDir* dir_ = nullptr;
    static inline std::vector<fs::path> files_;
};

// Converts the same five songs once per table row and compares the sum of the outputs with the
// estimate for that row. The Dac rows are allowed 10 %, the others 3 %.
TEST_F(EstimateAgainstTheEngine, TheFinalSizeIsWithinThreePercentOfTheOutputs) {
    // Set before the converter starts, so that it keeps its settings and data in the temporary
    // folder and not in the user's own.
    setenv("XDG_CONFIG_HOME", (*dir_ / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (*dir_ / "data").c_str(), 1);
    const fs::path converter = testsupport::copyOfAppFolder("Dav2idi", *dir_ / "app") / "Sonoxa";
    std::vector<double> durations;
    for (const auto& file : files_) {
        // Lengths are pushed in the order of files_, because the estimate takes paths and
        // durations as parallel lists.
        durations.push_back(platform::media::AudioTrackDecoder(file, {}).durationSeconds());
    }
    const auto songs = pathsOf(files_);
    const struct {
        TargetType target;
        const char* name;
        int format;
        double tolerance;
    } cases[] = {
        {TargetType::Wav, "wav", 4, 0.03}, {TargetType::Wav, "wav", 12, 0.03},
        {TargetType::Mp3, "mp3", 4, 0.03}, {TargetType::Mp3, "mp3", 21, 0.03},
        {TargetType::Ra, "ra", 4, 0.03},   {TargetType::Ra, "ra", 13, 0.03},
        {TargetType::Wma, "wma", 4, 0.03}, {TargetType::Wma, "wma", 9, 0.03},
        {TargetType::Dac, "dac", 0, 0.10}, {TargetType::Dac, "dac", 7, 0.10},
    };
    for (const auto& c : cases) {
        // A folder of its own for each row, such as "wav4" and "wav12": the sizes of all entries
        // in it are added up, so outputs of another row would spoil the sum.
        const fs::path out = *dir_ / (std::string(c.name) + std::to_string(c.format));
        std::vector<std::string> arguments = {
            "--convert", c.name, "--format-index", std::to_string(c.format), "--out", out.string()};
        for (const auto& file : files_) {
            arguments.push_back(file.string());
        }
        const auto run = platform::runCapturingOutput({converter, arguments, {}});
        ASSERT_EQ(run.exitCode, 0) << run.text;
        double written = 0;
        for (const auto& entry : fs::directory_iterator(out)) {
            written += static_cast<double>(fs::file_size(entry.path()));
        }
        sonoxa::Preferences preferences;
        // Picks the same entry for the estimate that --format-index gave the converter. The two
        // must agree, or different formats are compared.
        preferences.formatIndex(c.target) = c.format;
        const auto estimate = sonoxa::estimateBatch(songs, c.target, preferences, durations);
        const double estimated = megabytes(estimate.finalSize) * 1048576;
        // Compared as a ratio, so one tolerance fits small and large outputs. If nothing was
        // written, the division gives no finite number and the check fails.
        EXPECT_NEAR(estimated / written, 1.0, c.tolerance)
            << c.name << " entry " << c.format << ": estimated " << estimate.finalSize
            << ", written " << written / 1048576 << " MB";
    }
}

}  // namespace
